#pragma once
#include <vector>

#include "engine/core/math.hpp"

namespace engine {

// The outline a collider asks for, in its own object's space (offset applied, scale not yet).
struct ColliderShape {
    enum class Kind { Circle, Polygon, Edge };
    Kind kind = Kind::Polygon;
    std::vector<Vec2> points;  // polygon outline (any winding, may be concave), edge chain
    Vec2 center;               // circle
    float radius = 0;          // circle
};

}  // namespace engine
