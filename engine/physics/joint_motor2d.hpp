#pragma once
#include <nlohmann/json_fwd.hpp>

#include "engine/scene/field_codec.hpp"

namespace engine {

// A hinge's motor: speed in degrees per second, torque limit in newton-metres.
struct JointMotor2D {
    float motorSpeed = 0;
    float maxMotorTorque = 10000;
    bool operator==(const JointMotor2D&) const = default;
};

template <>
struct FieldCodec<JointMotor2D> {
    static bool read(JointMotor2D& v, const nlohmann::json& j, LoadContext& ctx);
    static void remap(JointMotor2D&, const RemapTable&) {}
};

}  // namespace engine
