#pragma once
#include "engine/core/math.hpp"
#include "engine/physics/rigidbody2d.hpp"

namespace game {

// The push of bombs and rockets: away from the blast point, weaker with distance, nothing
// beyond the radius or for a body standing exactly on the point.
class Rigidbody2DExtension {
  public:
    static void AddExplosionForce(engine::Rigidbody2D* body, float explosionForce,
                                  engine::Vec3 explosionPosition, float explosionRadius);
};

}  // namespace game
