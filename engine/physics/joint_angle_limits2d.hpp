#pragma once
#include <nlohmann/json_fwd.hpp>

#include "engine/scene/field_codec.hpp"

namespace engine {

// A hinge's allowed turn relative to where it was made, in degrees.
struct JointAngleLimits2D {
    float min = 0;
    float max = 359;
    bool operator==(const JointAngleLimits2D&) const = default;
};

template <>
struct FieldCodec<JointAngleLimits2D> {
    static bool read(JointAngleLimits2D& v, const nlohmann::json& j, LoadContext& ctx);
    static void remap(JointAngleLimits2D&, const RemapTable&) {}
};

}  // namespace engine
