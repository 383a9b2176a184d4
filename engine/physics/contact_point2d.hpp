#pragma once
#include "engine/core/math.hpp"

namespace engine {

// One point of a contact, seen from the collider that receives the report.
struct ContactPoint2D {
    Vec2 point;               // world position, metres
    Vec2 normal;              // unit normal pointing from the other collider toward ours
    float normalImpulse = 0;  // newton-seconds, summed over the step's solver passes
    float tangentImpulse = 0;  // newton-seconds
};

}  // namespace engine
