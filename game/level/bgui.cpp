/*
 * Scales the element at start: with myscale 0.5, a scale of (2, 3, 1) becomes (1, 0.5, 1).
 */
#include "game/level/bgui.hpp"

#include "engine/scene/component_registry.hpp"
#include "engine/scene/game_object.hpp"

namespace game {

void bgui::start() {
    engine::Vec3 s = transform().localScale();
    transform().setLocalScale({s.x * myscale, myscale, s.z});
}

ENGINE_COMPONENT(bgui) {
    type.field("myscale", &bgui::myscale);
}

}  // namespace game
