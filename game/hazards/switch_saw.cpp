/*
 * Releases a hinge when its one-shot lever turns off, and shows the lever as spent.
 */
#include "game/hazards/switch_saw.hpp"

#include "engine/scene/component_registry.hpp"

namespace game {

void SwitchSaw::setUp() {
    if (!Hinge) missing("Hinge");
    if (!isOn) look(false, nullptr, off, lightAlert.get());
}

void SwitchSaw::turned(bool) {
    // The look changes even when no hinge is set, so the lever still reads as used.
    look(false, nullptr, off, lightAlert.get());
    if (Hinge) Hinge->setBreakForce(0);
}

ENGINE_COMPONENT(SwitchSaw) {
    type.field("off", &SwitchSaw::off)
        .field("Hinge", &SwitchSaw::Hinge)
        .field("lightAlert", &SwitchSaw::lightAlert)
        .field("mess", &SwitchSaw::mess)
        .field("isOn", &SwitchSaw::isOn);
}

}  // namespace game
