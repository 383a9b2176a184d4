/*
 * Turns hits on a lever into start and rest orders for a hammer trap, and keeps the sprite and
 * lamp in step. weighToggle() sorts each contact, and a Fire verdict alone gets past the switch
 * statement to flip isOn. Two timers gate the lever: one permits the message shortly after start,
 * the other ends the lock-out that follows a toggle.
 */
#include "game/hazards/switch_hammer.hpp"

#include "engine/scene/component_registry.hpp"
#include "game/hazards/switch_message.hpp"

namespace game {

void SwitchHammer::start() {
    // The sprite worn at this moment becomes the "on" picture, so it must be read before
    // look(false) replaces it, even for a lever that begins off.
    if (auto* r = getComponent<engine::SpriteRenderer>()) on = r->sprite;
    if (!hammerTrap) SwitchMessage::missing(gameObject(), "hammerTrap");
    // Beginning off changes the look alone; the trap gets no order until a hit toggles the lever.
    if (!isOn) look(false);
    startCoroutine(runactiveMess());
}

void SwitchHammer::look(bool turnedOn) {
    if (auto* r = getComponent<engine::SpriteRenderer>()) r->sprite = turnedOn ? on : off;
    if (lightAlert)
        lightAlert->color = turnedOn ? engine::Color{0, 1, 0, 1} : engine::Color::black();
}

engine::Routine SwitchHammer::runactiveMess() {
    co_await engine::waitSeconds(SwitchMessage::kMessageDelay);
    activeMess = true;
}

engine::Routine SwitchHammer::runCoroutine() {
    co_await engine::waitSeconds(SwitchMessage::kLockOutSeconds);
    isActive = true;
}

void SwitchHammer::onCollisionEnter2D(const engine::Collision2D& c) {
    switch (SwitchMessage::weighToggle(c, isActive)) {
        case SwitchMessage::Hit::Ignore:
            return;
        case SwitchMessage::Hit::Message:
            SwitchMessage::show(mess, activeMess);
            return;
        case SwitchMessage::Hit::Fire:
            break;
    }
    isActive = false;
    startCoroutine(runCoroutine());
    if (isOn) {
        isOn = false;
        look(false);
        if (hammerTrap) hammerTrap->startHammer();
    } else {
        isOn = true;
        look(true);
        if (hammerTrap) hammerTrap->setPlay(false);
    }
}

ENGINE_COMPONENT(SwitchHammer) {
    type.field("on", &SwitchHammer::on)
        .field("off", &SwitchHammer::off)
        .field("hammerTrap", &SwitchHammer::hammerTrap)
        .field("lightAlert", &SwitchHammer::lightAlert)
        .field("mess", &SwitchHammer::mess)
        .field("isOn", &SwitchHammer::isOn)
        .field("isActive", &SwitchHammer::isActive);
}

}  // namespace game
