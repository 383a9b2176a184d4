#pragma once
#include <nlohmann/json_fwd.hpp>

#include "engine/scene/field_codec.hpp"

namespace engine {

// Surface of a collider: friction and bounce (restitution). Box2D mixes two surfaces as
// sqrt(f1 * f2) and max(b1, b2).
struct PhysicsMaterial2D {
    float friction = 0.4f;
    float bounciness = 0.0f;
    bool operator==(const PhysicsMaterial2D&) const = default;
};

// Scene data: {"friction": 0.2, "bounciness": 0.5}, either key optional.
template <>
struct FieldCodec<PhysicsMaterial2D> {
    static bool read(PhysicsMaterial2D& v, const nlohmann::json& j, LoadContext& ctx);
    static void remap(PhysicsMaterial2D&, const RemapTable&) {}
};

}  // namespace engine
