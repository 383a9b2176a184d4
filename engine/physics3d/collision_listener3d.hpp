#pragma once
#include "engine/physics3d/collision3d.hpp"

namespace engine {

// Components that want 3D contact reports implement this beside Component; the 3D world
// calls it on the colliders' objects after each step.
class CollisionListener3D {
  public:
    virtual ~CollisionListener3D() = default;
    virtual void onCollisionEnter3D(const Collision3D&) {}
    virtual void onCollisionExit3D(const Collision3D&) {}
};

}  // namespace engine
