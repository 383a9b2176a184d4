#pragma once
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/math.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/load_context.hpp"
#include "engine/scene/ref.hpp"

namespace engine {

GameObject* loadTemplateRoot(LoadContext& ctx, const std::string& path);

// Decimal numbers in scene data stay within this size: far beyond any position, size, speed or
// mass a level needs, and small enough that the products physics makes of them stay finite.
inline constexpr double kMaxSceneNumber = 1e9;

// A JSON number as T, or false with the reason when it does not fit: never an infinity, and
// never a conversion out of the type's range (undefined behaviour).
template <class T>
bool numberFits(const nlohmann::json& j, T& out, std::string& why) {
    if (!j.is_number()) {
        why = "expected a number";
        return false;
    }
    if constexpr (std::is_floating_point_v<T>) {
        const double d = j.get<double>();
        if (!std::isfinite(d) || std::fabs(d) > kMaxSceneNumber) {
            why = "out of range (at most 1e9 in size)";
            return false;
        }
        out = static_cast<T>(d);
    } else {
        using L = std::numeric_limits<T>;
        if (j.is_number_float()) {
            // Truncated toward zero, as before; only values whose whole part fits.
            const double d = j.get<double>();
            const double top = std::ldexp(1.0, L::digits);        // one above the largest
            const double low = L::is_signed ? -top - 1.0 : -1.0;  // one below the smallest
            if (!(d > low && d < top)) {
                why = "out of range for a whole number";
                return false;
            }
            out = static_cast<T>(d);
        } else if (j.is_number_unsigned()) {
            const std::uint64_t u = j.get<std::uint64_t>();
            if (u > static_cast<std::uint64_t>(L::max())) {
                why = "out of range for a whole number";
                return false;
            }
            out = static_cast<T>(u);
        } else {
            const std::int64_t v = j.get<std::int64_t>();
            if (v < static_cast<std::int64_t>(L::min()) ||
                (v > 0 && static_cast<std::uint64_t>(v) > static_cast<std::uint64_t>(L::max()))) {
                why = "out of range for a whole number";
                return false;
            }
            out = static_cast<T>(v);
        }
    }
    return true;
}

// How one field type is read from scene data and remapped when a tree is cloned.
// Plain values go through nlohmann's conversions; the specialisations below add engine types.
template <class T, class Enable = void>
struct FieldCodec {
    static bool read(T& v, const nlohmann::json& j, LoadContext& ctx) {
        try {
            if constexpr (std::is_enum_v<T>) {
                std::underlying_type_t<T> n{};
                std::string why;
                if (!numberFits(j, n, why)) throw std::runtime_error(why);
                v = static_cast<T>(n);
            } else if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) {
                std::string why;
                if (!numberFits(j, v, why)) throw std::runtime_error(why);
            } else {
                v = j.get<T>();
            }
            return true;
        } catch (const std::exception& e) {
            ctx.error(std::string("bad value ") + j.dump() + ": " + e.what());
            return false;
        }
    }
    static void remap(T&, const RemapTable&) {}
};

template <>
struct FieldCodec<Vec2> {
    static bool read(Vec2& v, const nlohmann::json& j, LoadContext& ctx);
    static void remap(Vec2&, const RemapTable&) {}
};
template <>
struct FieldCodec<Vec3> {
    static bool read(Vec3& v, const nlohmann::json& j, LoadContext& ctx);
    static void remap(Vec3&, const RemapTable&) {}
};
template <>
struct FieldCodec<Color> {
    static bool read(Color& v, const nlohmann::json& j, LoadContext& ctx);
    static void remap(Color&, const RemapTable&) {}
};

template <class T>
struct FieldCodec<std::vector<T>> {
    // Replaces the whole list. If an element fails, the result is false but the list keeps its new
    // size, with the other elements read.
    static bool read(std::vector<T>& v, const nlohmann::json& j, LoadContext& ctx) {
        if (!j.is_array()) {
            ctx.error("expected a list");
            return false;
        }
        v.clear();
        // Sized once before reading, because a reference element hands its address to a deferred
        // assignment and must not move as later elements are read.
        v.resize(j.size());
        bool ok = true;
        // The read stands left of && so that it runs for each element even after a failure,
        // reporting all the bad entries in one pass.
        for (size_t i = 0; i < j.size(); ++i) ok = FieldCodec<T>::read(v[i], j[i], ctx) && ok;
        return ok;
    }
    static void remap(std::vector<T>& v, const RemapTable& m) {
        for (auto& e : v) FieldCodec<T>::remap(e, m);
    }
};

// {"ref": "Root/child"} (optionally "component": "TypeName" and "index": n, the n-th such
// component of the object, from 0), or {"template": "path"} for an object handle to a stored
// template's root.
template <class T>
struct FieldCodec<Ref<T>> {
    static bool read(Ref<T>& v, const nlohmann::json& j, LoadContext& ctx) {
        if (j.is_null()) {
            v.reset();
            return true;
        }
        if (!j.is_object() || !(j.contains("ref") || j.contains("template"))) {
            ctx.error("expected {\"ref\": path} or {\"template\": path}, got " + j.dump());
            return false;
        }
        std::string component = j.value("component", std::string());
        int index = 0;
        if (j.contains("index")) {
            if (!j["index"].is_number_integer() || j["index"].get<long long>() < 0 ||
                j["index"].get<long long>() > 1000) {
                ctx.error("ref index must be a whole number from 0");
                return false;
            }
            index = j["index"].get<int>();
        }
        if (j.contains("template")) {
            if (!j["template"].is_string()) {
                ctx.error("template path must be text");
                return false;
            }
            GameObject* root = loadTemplateRoot(ctx, j["template"].get<std::string>());
            if (!root) {
                ctx.error("no template \"" + j["template"].get<std::string>() + "\"");
                return false;
            }
            return assign(v, root, component, index, ctx);
        }
        if (!j["ref"].is_string()) {
            ctx.error("ref path must be text");
            return false;
        }
        Ref<T>* target = &v;
        ctx.deferRef(j["ref"].get<std::string>(),
                     [target, component, index, &ctx](GameObject* go) {
                         assign(*target, go, component, index, ctx);
                     });
        return true;
    }
    static void remap(Ref<T>& v, const RemapTable& m) {
        if (!v) return;
        auto it = m.find(v.get());
        if (it != m.end()) v = Ref<T>(dynamic_cast<T*>(it->second));
    }

private:
    static bool assign(Ref<T>& v, GameObject* go, const std::string& component, int index,
                       LoadContext& ctx) {
        if constexpr (std::is_same_v<T, GameObject>) {
            v = go;
        } else if constexpr (std::is_same_v<T, Transform>) {
            v = &go->transform();
        } else {
            T* found = nullptr;
            for (auto& c : go->components()) {
                auto* t = dynamic_cast<T*>(c.get());
                if (t && (component.empty() || c->typeName() == component) && index-- == 0) {
                    found = t;
                    break;
                }
            }
            if (!found) {
                ctx.error("object \"" + go->name() + "\" has no such component" +
                          (component.empty() ? "" : " \"" + component + "\""));
                return false;
            }
            v = found;
        }
        return true;
    }
};

// {"asset": "sprites/x"} or a plain path: any type with a static load(world, path) giving a
// shared pointer (sprites, clips, fonts...), loaded through the context's world.
template <class A>
struct FieldCodec<
    std::shared_ptr<A>,
    std::void_t<decltype(A::load(std::declval<World&>(), std::declval<const std::string&>()))>> {
    static bool read(std::shared_ptr<A>& v, const nlohmann::json& j, LoadContext& ctx) {
        if (j.is_null()) {
            v.reset();
            return true;
        }
        std::string path;
        if (j.is_string())
            path = j.get<std::string>();
        else if (j.is_object() && j.contains("asset") && j["asset"].is_string())
            path = j["asset"].get<std::string>();
        else {
            ctx.error("expected {\"asset\": path}, got " + j.dump());
            return false;
        }
        v = ctx.world ? A::load(*ctx.world, path) : nullptr;
        if (!v) {
            ctx.error("asset \"" + path + "\" does not load");
            return false;
        }
        return true;
    }
    static void remap(std::shared_ptr<A>&, const RemapTable&) {}
};

}  // namespace engine
