/*
 * Connects a toggling lever to a hammer trap in the opposite sense: lever off starts the hammer,
 * lever on stops its play. The base class decides when to call turned.
 */
#include "game/hazards/switch_hammer.hpp"

#include "engine/scene/component_registry.hpp"

namespace game {

void SwitchHammer::setUp() {
    // Must come before look, which replaces the renderer's sprite; the picture set in the scene
    // becomes the "on" picture, overriding the configured one.
    if (auto* r = getComponent<engine::SpriteRenderer>()) on = r->sprite;
    if (!hammerTrap) missing("hammerTrap");
    if (!isOn) look(false, on, off, lightAlert.get());
}

void SwitchHammer::turned(bool turnedOn) {
    look(turnedOn, on, off, lightAlert.get());
    if (!hammerTrap) return;
    if (turnedOn)
        hammerTrap->setPlay(false);
    else
        hammerTrap->startHammer();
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
