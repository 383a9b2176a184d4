#pragma once
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/field_codec.hpp"

namespace engine {

// A plain record in scene data, one JSON member per listed field, each read through its own
// FieldCodec and remapped on clone through it:
//   StructCodec<Item>("map entry").field("id", &Item::id).field("img", &Item::img)
// A record's FieldCodec derives from StructFieldCodec (below), whose codec() it defines once.
template <class S>
class StructCodec {
  public:
    // `what` names one record in errors: "a map entry is an object", "unknown map entry key".
    explicit StructCodec(std::string what) : what_(std::move(what)) {}

    template <class F>
    StructCodec&& field(std::string name, F S::*member) && {
        fields_.push_back(
            {std::move(name),
             [member](S& s, const nlohmann::json& j, LoadContext& ctx) {
                 return FieldCodec<F>::read(s.*member, j, ctx);
             },
             [member](S& s, const RemapTable& m) { FieldCodec<F>::remap(s.*member, m); }});
        return std::move(*this);
    }

    // Starts from a default record; an unknown member or a bad value is an error, the others
    // are still read.
    bool read(S& v, const nlohmann::json& j, LoadContext& ctx) const {
        if (!j.is_object()) {
            ctx.error("a " + what_ + " is an object, got " + j.dump());
            return false;
        }
        v = S{};
        bool ok = true;
        for (auto it = j.begin(); it != j.end(); ++it) {
            const Field* f = find(it.key());
            if (!f) {
                ctx.error("unknown " + what_ + " key \"" + it.key() + "\"");
                ok = false;
                continue;
            }
            ok = f->read(v, it.value(), ctx) && ok;
        }
        return ok;
    }

    void remap(S& v, const RemapTable& m) const {
        for (const Field& f : fields_) f.remap(v, m);
    }

  private:
    struct Field {
        std::string name;
        std::function<bool(S&, const nlohmann::json&, LoadContext&)> read;
        std::function<void(S&, const RemapTable&)> remap;
    };
    const Field* find(const std::string& name) const {
        for (const Field& f : fields_)
            if (f.name == name) return &f;
        return nullptr;
    }

    std::string what_;
    std::vector<Field> fields_;
};

// The FieldCodec of a record: reads and remaps through `codec()`, which the record's own file
// specialises, declared in its header next to `FieldCodec<S> : StructFieldCodec<S> {}`.
template <class S>
struct StructFieldCodec {
    static const StructCodec<S>& codec();
    static bool read(S& v, const nlohmann::json& j, LoadContext& ctx) {
        return codec().read(v, j, ctx);
    }
    static void remap(S& v, const RemapTable& m) { codec().remap(v, m); }
};

}  // namespace engine
