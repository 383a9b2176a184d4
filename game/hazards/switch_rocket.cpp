/*
 * Fires a rocket once: the hit that turns the lever off also frees the launcher and calls Shot.
 */
#include "game/hazards/switch_rocket.hpp"

#include "engine/physics/rigidbody2d.hpp"
#include "engine/scene/component_registry.hpp"
#include "game/hazards/rocket.hpp"

namespace game {

void SwitchRocket::setUp() {
    if (!launcher) missing("launcher");
    // A lever set off in data shows as spent and cannot fire, since the base requires isOn.
    if (!isOn) look(false, nullptr, off, nullptr);
}

void SwitchRocket::turned(bool) {
    // The null "on" sprite is not used, because the state passed is false.
    look(false, nullptr, off, nullptr);
    if (launcher)
        if (auto* rb = launcher->getComponent<engine::Rigidbody2D>())
            rb->setBodyType(engine::RigidbodyType2D::Dynamic);
    if (rocket) rocket->Shot();
}

ENGINE_COMPONENT(SwitchRocket) {
    type.field("launcher", &SwitchRocket::launcher)
        .field("off", &SwitchRocket::off)
        .field("rocket", &SwitchRocket::rocket)
        .field("mess", &SwitchRocket::mess)
        .field("isOn", &SwitchRocket::isOn);
}

}  // namespace game
