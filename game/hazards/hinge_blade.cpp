/*
 * Each update stores how much the velocity changed since the one before, and a hit on the hinge's
 * bar uses just the sign of that change along x to choose the kick's direction.
 */
#include "game/hazards/hinge_blade.hpp"

#include "engine/core/debug_log.hpp"
#include "engine/scene/component_registry.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/world.hpp"
#include "game/core/contact_tags.hpp"

namespace game {

void HingeBlade::start() {
    auto* rb = getComponent<engine::Rigidbody3D>();
    if (!rb) {
        world()->log().warning("HingeBlade \"" + gameObject()->name() +
                               "\" has no Rigidbody3D: it is never kicked");
        return;
    }
    // Starting from the current velocity keeps the first update from taking it for a sudden
    // change.
    lastVelocity = rb->velocity();
}

void HingeBlade::update() {
    auto* rb = getComponent<engine::Rigidbody3D>();
    if (!rb) return;
    engine::Vec3 v = rb->velocity();
    forceAddOn = v - lastVelocity;
    lastVelocity = rb->velocity();
}

void HingeBlade::onCollisionEnter3D(const engine::Collision3D& c) {
    auto* rb = getComponent<engine::Rigidbody3D>();
    if (!rb || !ContactTags::nameIsPartOf(c.colliderObject.get(), ContactTags::barHinge)) return;
    // A change from 3 to 5 gives +2 and a kick of -200; no change counts as positive.
    rb->addRelativeForce({forceAddOn.x >= 0 ? -kKick : kKick, 0, 0});
}

ENGINE_COMPONENT(HingeBlade) {
    type.field("lastVelocity", &HingeBlade::lastVelocity)
        .field("forceAddOn", &HingeBlade::forceAddOn);
}

}  // namespace game
