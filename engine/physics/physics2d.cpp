/*
 * Static front for a world's 2D physics: each call looks up the PhysicsWorld system and forwards
 * to it, or falls back to a neutral result when there is none.
 */
#include "engine/physics/physics2d.hpp"

#include "engine/physics/physics_world.hpp"

namespace engine {

std::vector<Collider2D*> Physics2D::overlapCircleAll(World& world, Vec2 center, float radius) {
    PhysicsWorld* w = world.system<PhysicsWorld>();
    return w ? w->overlapCircleAll(center, radius) : std::vector<Collider2D*>{};
}

// Takes the first of the full result, so it costs as much as overlapCircleAll.
Collider2D* Physics2D::overlapCircle(World& world, Vec2 center, float radius) {
    auto all = overlapCircleAll(world, center, radius);
    return all.empty() ? nullptr : all.front();
}

RaycastHit2D Physics2D::raycast(World& world, Vec2 origin, Vec2 direction, float distance) {
    PhysicsWorld* w = world.system<PhysicsWorld>();
    return w ? w->raycast(origin, direction, distance) : RaycastHit2D{};
}

Vec2 Physics2D::gravity(World& world) {
    PhysicsWorld* w = world.system<PhysicsWorld>();
    // Without physics this stays the default even after setGravity, which then has no effect.
    return w ? w->gravity() : Vec2{0, -9.81f};
}

void Physics2D::setGravity(World& world, Vec2 g) {
    if (PhysicsWorld* w = world.system<PhysicsWorld>()) w->setGravity(g);
}

void Physics2D::ignoreLayerCollision(World& world, int a, int b, bool ignore) {
    // The flag flips here, because PhysicsWorld stores which layers do collide.
    if (PhysicsWorld* w = world.system<PhysicsWorld>()) w->setLayerCollision(a, b, !ignore);
}

bool Physics2D::getIgnoreLayerCollision(World& world, int a, int b) {
    PhysicsWorld* w = world.system<PhysicsWorld>();
    return w && !w->layersCollide(a, b);
}

}  // namespace engine
