#pragma once
#include <string>

#include <nlohmann/json.hpp>

#include "engine/scene/field_codec.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/ref.hpp"

namespace engine {

// An operation bound in scene data: a button's click, a tween's completion, an animation
// event. Scene data: {"target": {"ref": "path"}, "component": "Type", "op": "name", "arg": 1}.
// Without "component", every component of the target that has the operation is called.
struct BoundCall {
    Ref<GameObject> target;
    std::string component;
    std::string op;
    nlohmann::json arg;

    // False when the target is gone or nothing took the call.
    bool invoke() const;
};

template <>
struct FieldCodec<BoundCall> {
    static bool read(BoundCall& v, const nlohmann::json& j, LoadContext& ctx);
    static void remap(BoundCall& v, const RemapTable& m) {
        FieldCodec<Ref<GameObject>>::remap(v.target, m);
    }
};

}  // namespace engine
