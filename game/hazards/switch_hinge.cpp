/*
 * Turns hits on a lever into motor settings for a hinge joint. Each accepted hit flips isOn, and
 * look() and drive() then both follow the new state, so picture, lamp and motor agree. isActive
 * closes the lever until runCoroutine() opens it again, and activeMess holds the weak-hit message
 * back just after start.
 */
#include "game/hazards/switch_hinge.hpp"

#include "engine/scene/component_registry.hpp"
#include "game/hazards/switch_message.hpp"

namespace game {

void SwitchHinge::start() {
    // Saved before look(false) can overwrite it; the renderer must therefore carry the "on" sprite
    // when the scene starts.
    if (auto* r = getComponent<engine::SpriteRenderer>()) on = r->sprite;
    if (!Hinge) SwitchMessage::missing(gameObject(), "Hinge");
    if (!isOn) {
        look(false);
        drive(speedOff, false);  // as configured: no sign rule here
    }
    startCoroutine(runactiveMess());
}

void SwitchHinge::look(bool turnedOn) {
    if (auto* r = getComponent<engine::SpriteRenderer>()) r->sprite = turnedOn ? on : off;
    if (lightAlert)
        lightAlert->color = turnedOn ? engine::Color{0, 1, 0, 1} : engine::Color::black();
}

void SwitchHinge::drive(float motorSpeed, bool run) {
    if (!Hinge) return;
    // The motor settings are read, changed in speed alone and written back, so the joint's other
    // motor values are kept.
    engine::JointMotor2D m = Hinge->motor();
    m.motorSpeed = motorSpeed;
    Hinge->setMotor(m);
    Hinge->setUseMotor(run);
}

engine::Routine SwitchHinge::runactiveMess() {
    co_await engine::waitSeconds(SwitchMessage::kMessageDelay);
    activeMess = true;
}

engine::Routine SwitchHinge::runCoroutine() {
    co_await engine::waitSeconds(SwitchMessage::kLockOutSeconds);
    isActive = true;
}

void SwitchHinge::onCollisionEnter2D(const engine::Collision2D& c) {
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
    float sign = moveByClock ? 1.0f : -1.0f;
    isOn = !isOn;
    look(isOn);
    // isOn has already been flipped here. With moveByClock false and the default speeds, turning
    // off writes 50 * -1 = -50 with the motor stopped, and turning on again writes 200 * -1 = -200
    // with it running.
    drive((isOn ? speed : speedOff) * sign, isOn);
}

ENGINE_COMPONENT(SwitchHinge) {
    type.field("off", &SwitchHinge::off)
        .field("on", &SwitchHinge::on)
        .field("Hinge", &SwitchHinge::Hinge)
        .field("lightAlert", &SwitchHinge::lightAlert)
        .field("mess", &SwitchHinge::mess)
        .field("isOn", &SwitchHinge::isOn)
        .field("isActive", &SwitchHinge::isActive)
        .field("moveByClock", &SwitchHinge::moveByClock)
        .field("speed", &SwitchHinge::speed)
        .field("speedOff", &SwitchHinge::speedOff);
}

}  // namespace game
