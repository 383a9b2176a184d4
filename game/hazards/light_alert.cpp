/*
 * Compares the lamp's present colour with the two it blinks between, so the colour itself is the
 * blink's state and other code can stop it by painting the lamp black.
 */
#include "game/hazards/light_alert.hpp"

#include <cmath>

#include "engine/scene/component_registry.hpp"
#include "engine/scene/world.hpp"
#include "engine/time/time.hpp"

namespace game {

bool LightAlert::sameColor(const engine::Color& a, const engine::Color& b) {
    float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
    // Alpha counts too: one channel off by 0.001 gives 1e-6 and the colours differ.
    return dr * dr + dg * dg + db * db + da * da < 1e-10f;
}

void LightAlert::start() {
    lightAlert = getComponent<engine::SpriteRenderer>();
    if (!lightAlert) {
        isActive = false;
        return;
    }
    colorDefault = lightAlert->color;
    if (sameColor(colorDefault, engine::Color::black())) isActive = false;
}

void LightAlert::update() {
    if (!isActive || !lightAlert) return;
    engine::Color c = lightAlert->color;
    if (sameColor(c, engine::Color::black())) {
        isActive = false;
        return;
    }
    double t = world()->time().timeSinceLevelLoad();
    if (t < time) return;
    // At 4.3 s the next change is due at 5; a missed second is not made up.
    time = static_cast<int>(std::floor(t)) + 1;
    // A lamp in some third colour is left as it is.
    if (sameColor(c, colorDefault))
        lightAlert->color = colorHide;
    else if (sameColor(c, colorHide))
        lightAlert->color = colorDefault;
}

ENGINE_COMPONENT(LightAlert) {
    type.field("isActive", &LightAlert::isActive)
        .field("colorHide", &LightAlert::colorHide)
        .field("time", &LightAlert::time);
}

}  // namespace game
