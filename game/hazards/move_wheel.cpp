/*
 * The sign of speed is the direction, and fixedUpdate turns it into a force; bumps change only
 * that value, so both wheels reverse without their bodies being touched.
 */
#include "game/hazards/move_wheel.hpp"

#include "engine/core/debug_log.hpp"
#include "engine/scene/component_registry.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/world.hpp"
#include "game/core/contact_tags.hpp"

namespace game {

void MoveWheel::start() {
    body = getComponent<engine::Rigidbody2D>();
    if (moveToLeft) speed = -speed;
    // As its own partner the wheel would be negated twice in bump and never turn round.
    if (wheelOther.get() == this) {
        world()->log().warning("MoveWheel \"" + gameObject()->name() +
                               "\" is its own partner: it reverses alone");
        wheelOther.reset();
    }
}

void MoveWheel::fixedUpdate() {
    if (body) body->addForce({speed, 0});
}

void MoveWheel::onCollisionEnter2D(const engine::Collision2D& c) {
    engine::GameObject* other = ContactTags::bodyObject(c);
    if (!smartRunning || ContactTags::tagIs(other, ContactTags::ground) ||
        ContactTags::nameContains(other, "rope") || isVacham)
        return;
    // Blocks another bump within the second, which would triple the push again to nine times.
    isVacham = true;
    startCoroutine(bump());
}

engine::Routine MoveWheel::bump() {
    speed *= 3;
    co_await engine::waitSeconds(1);
    isVacham = false;
    // From 0.5 the push goes to 1.5, back to 0.5 and then to -0.5.
    speed /= 3;
    if (MoveWheel* partner = wheelOther.get()) partner->speed = -partner->speed;
    speed = -speed;
}

ENGINE_COMPONENT(MoveWheel) {
    type.field("speed", &MoveWheel::speed)
        .field("moveToLeft", &MoveWheel::moveToLeft)
        .field("smartRunning", &MoveWheel::smartRunning)
        .field("wheelOther", &MoveWheel::wheelOther);
}

}  // namespace game
