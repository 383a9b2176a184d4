/*
 * Lets one good hit release a launcher and fire its rocket. Each contact is judged by weigh() with
 * the current isOn, and fire() clears that flag, so later contacts can no longer earn a Fire
 * verdict. The message for weak hits is held back by activeMess until a short timer has run.
 */
#include "game/hazards/switch_rocket.hpp"

#include "engine/physics/rigidbody2d.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/scene/component_registry.hpp"
#include "game/hazards/rocket.hpp"
#include "game/hazards/switch_message.hpp"

namespace game {

void SwitchRocket::start() {
    if (!launcher) SwitchMessage::missing(gameObject(), "launcher");
    // A lever that begins off only wears the off sprite; launcher and rocket are left untouched.
    if (!isOn)
        if (auto* r = getComponent<engine::SpriteRenderer>()) r->sprite = off;
    startCoroutine(runactiveMess());
}

engine::Routine SwitchRocket::runactiveMess() {
    co_await engine::waitSeconds(SwitchMessage::kMessageDelay);
    activeMess = true;
}

void SwitchRocket::fire() {
    isOn = false;
    if (auto* r = getComponent<engine::SpriteRenderer>()) r->sprite = off;
    // Launcher and rocket are checked separately, so a lever with no launcher still fires its
    // rocket.
    if (launcher)
        if (auto* rb = launcher->getComponent<engine::Rigidbody2D>())
            rb->setBodyType(engine::RigidbodyType2D::Dynamic);
    if (rocket) rocket->Shot();
}

void SwitchRocket::onCollisionEnter2D(const engine::Collision2D& c) {
    switch (SwitchMessage::weigh(c, isOn, kThreshold)) {
        case SwitchMessage::Hit::Fire:
            fire();
            break;
        case SwitchMessage::Hit::Message:
            SwitchMessage::show(mess, activeMess);
            break;
        case SwitchMessage::Hit::Ignore:
            break;
    }
}

ENGINE_COMPONENT(SwitchRocket) {
    type.field("launcher", &SwitchRocket::launcher)
        .field("off", &SwitchRocket::off)
        .field("rocket", &SwitchRocket::rocket)
        .field("mess", &SwitchRocket::mess)
        .field("isOn", &SwitchRocket::isOn);
}

}  // namespace game
