#pragma once
#include <vector>

#include "engine/core/math.hpp"
#include "engine/physics/raycast_hit2d.hpp"

namespace engine {

class Collider2D;

// Queries of the running engine's 2D world; they see colliders that are switched on.
class Physics2D {
  public:
    // Every collider overlapping the circle, once each, triggers included, in creation order.
    static std::vector<Collider2D*> overlapCircleAll(Vec2 center, float radius);
    static Collider2D* overlapCircle(Vec2 center, float radius);
    // The nearest collider along the ray (triggers included); empty when none.
    static RaycastHit2D raycast(Vec2 origin, Vec2 direction, float distance = 1e6f);
    static Vec2 gravity();
    static void setGravity(Vec2 g);
    static void ignoreLayerCollision(int a, int b, bool ignore = true);
    static bool getIgnoreLayerCollision(int a, int b);
};

}  // namespace engine
