/*
 * Forwards static 2D queries and settings to the current PhysicsWorld, looked up afresh on each
 * call. Without a world, queries come back empty, gravity reads as (0, -9.81) and the setters do
 * nothing.
 */
#include "engine/physics/physics2d.hpp"

#include "engine/physics/physics_world.hpp"

namespace engine {

std::vector<Collider2D*> Physics2D::overlapCircleAll(Vec2 center, float radius) {
    PhysicsWorld* w = PhysicsWorld::current();
    return w ? w->overlapCircleAll(center, radius) : std::vector<Collider2D*>{};
}

Collider2D* Physics2D::overlapCircle(Vec2 center, float radius) {
    auto all = overlapCircleAll(center, radius);
    // Taking the front gives the earliest created collider, not the nearest.
    return all.empty() ? nullptr : all.front();
}

RaycastHit2D Physics2D::raycast(Vec2 origin, Vec2 direction, float distance) {
    PhysicsWorld* w = PhysicsWorld::current();
    return w ? w->raycast(origin, direction, distance) : RaycastHit2D{};
}

Vec2 Physics2D::gravity() {
    PhysicsWorld* w = PhysicsWorld::current();
    return w ? w->gravity() : Vec2{0, -9.81f};
}

void Physics2D::setGravity(Vec2 g) {
    if (PhysicsWorld* w = PhysicsWorld::current()) w->setGravity(g);
}

void Physics2D::ignoreLayerCollision(int a, int b, bool ignore) {
    // The world is told whether layers collide, the opposite of ignoring, hence the negation.
    if (PhysicsWorld* w = PhysicsWorld::current()) w->setLayerCollision(a, b, !ignore);
}

bool Physics2D::getIgnoreLayerCollision(int a, int b) {
    PhysicsWorld* w = PhysicsWorld::current();
    return w && !w->layersCollide(a, b);
}

}  // namespace engine
