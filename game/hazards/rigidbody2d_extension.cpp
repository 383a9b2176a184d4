/*
 * Pushes a body away from a point with a force that fades linearly to zero at the radius.
 */
#include "game/hazards/rigidbody2d_extension.hpp"

namespace game {

void Rigidbody2DExtension::AddExplosionForce(engine::Rigidbody2D* body, float explosionForce,
                                             engine::Vec3 explosionPosition,
                                             float explosionRadius) {
    if (!body || !(explosionRadius > 0)) return;
    engine::Vec3 v = body->transform().position() - explosionPosition;
    float d = v.length();
    // With force 1000 and radius 9, a body 3 away gets 1 - 3/9 of it, about 667.
    float f = 1 - d / explosionRadius;
    engine::Vec2 dir = d > 0.00001f ? engine::Vec2{v.x / d, v.y / d} : engine::Vec2{};
    if (f <= 0) return;
    body->addForce(dir * (f * explosionForce));
}

}  // namespace game
