#pragma once
#include <vector>

#include "engine/core/math.hpp"
#include "engine/physics/raycast_hit2d.hpp"

namespace engine {

class Collider2D;
class World;

// Queries of a world's 2D physics; they see colliders that are switched on. Without physics
// in the world they find nothing.
class Physics2D {
  public:
    // Every collider overlapping the circle, once each, triggers included, in creation order.
    static std::vector<Collider2D*> overlapCircleAll(World& world, Vec2 center, float radius);
    static Collider2D* overlapCircle(World& world, Vec2 center, float radius);
    // The nearest collider along the ray (triggers included); empty when none.
    static RaycastHit2D raycast(World& world, Vec2 origin, Vec2 direction, float distance = 1e6f);
    static Vec2 gravity(World& world);
    static void setGravity(World& world, Vec2 g);
    static void ignoreLayerCollision(World& world, int a, int b, bool ignore = true);
    static bool getIgnoreLayerCollision(World& world, int a, int b);
};

}  // namespace engine
