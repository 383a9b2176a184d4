#pragma once
#include "engine/core/math.hpp"
#include "engine/scene/ref.hpp"

namespace engine {

class Collider2D;

// The nearest collider along a ray; `collider` is empty when nothing was hit.
struct RaycastHit2D {
    Ref<Collider2D> collider;
    Vec2 point;
    Vec2 normal;
    float distance = 0;
    float fraction = 0;
    explicit operator bool() const { return static_cast<bool>(collider); }
};

}  // namespace engine
