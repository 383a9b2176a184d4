/*
 * Connects a toggling lever to a hinge motor, with the base class choosing the moment. Both the
 * starting state and later turns go through drive, which writes the speed and then enables or
 * disables the motor.
 */
#include "game/hazards/switch_hinge.hpp"

#include "engine/scene/component_registry.hpp"

namespace game {

void SwitchHinge::setUp() {
    // Taken before look can swap the sprite, so the scene's picture is what the lever returns to
    // when on.
    if (auto* r = getComponent<engine::SpriteRenderer>()) on = r->sprite;
    if (!Hinge) missing("Hinge");
    if (!isOn) {
        look(false, on, off, lightAlert.get());
        drive(speedOff, false);  // as configured: no sign rule here
    }
}

void SwitchHinge::drive(float motorSpeed, bool run) {
    if (!Hinge) return;
    // Edits a copy of the motor settings and writes it back, so the other settings keep their
    // values.
    engine::JointMotor2D m = Hinge->motor();
    m.motorSpeed = motorSpeed;
    Hinge->setMotor(m);
    Hinge->setUseMotor(run);
}

void SwitchHinge::turned(bool turnedOn) {
    float sign = moveByClock ? 1.0f : -1.0f;
    look(turnedOn, on, off, lightAlert.get());
    // With moveByClock false and the default speeds, on gives -200 with the motor running, off
    // gives -50 with it disabled.
    drive((turnedOn ? speed : speedOff) * sign, turnedOn);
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
