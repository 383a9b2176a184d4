/*
 * Lets one good hit release a saw from its hinge. Contacts go through weigh(), and a Fire verdict
 * leads to fire(), which spends the lever, darkens it and weakens the joint. look() knows just the
 * off state, since nothing here turns the lever on again.
 */
#include "game/hazards/switch_saw.hpp"

#include "engine/scene/component_registry.hpp"
#include "game/hazards/switch_message.hpp"

namespace game {

void SwitchSaw::start() {
    if (!Hinge) SwitchMessage::missing(gameObject(), "Hinge");
    if (!isOn) look();
    startCoroutine(runactiveMess());
}

void SwitchSaw::look() {
    if (auto* r = getComponent<engine::SpriteRenderer>()) r->sprite = off;
    if (lightAlert) lightAlert->color = engine::Color::black();
}

engine::Routine SwitchSaw::runactiveMess() {
    co_await engine::waitSeconds(SwitchMessage::kMessageDelay);
    activeMess = true;
}

void SwitchSaw::fire() {
    // Cleared first, because weigh() gives Fire only while this is true; a second hit cannot fire
    // again.
    isOn = false;
    look();
    if (Hinge) Hinge->setBreakForce(0);
}

void SwitchSaw::onCollisionEnter2D(const engine::Collision2D& c) {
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

ENGINE_COMPONENT(SwitchSaw) {
    type.field("off", &SwitchSaw::off)
        .field("Hinge", &SwitchSaw::Hinge)
        .field("lightAlert", &SwitchSaw::lightAlert)
        .field("mess", &SwitchSaw::mess)
        .field("isOn", &SwitchSaw::isOn);
}

}  // namespace game
