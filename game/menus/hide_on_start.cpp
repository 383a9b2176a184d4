/*
 * Switches its own object off in start and needs no fields or operations for that.
 */
#include "game/menus/hide_on_start.hpp"

#include "engine/scene/component_registry.hpp"
#include "engine/scene/game_object.hpp"

namespace game {

void HideOnStart::start() {
    gameObject()->setActive(false);
}

ENGINE_COMPONENT(HideOnStart) {}

}  // namespace game
