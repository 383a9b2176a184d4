/*
 * Registers an empty component so that scene data can name it.
 */
#include "game/menus/scale_with_screen_size.hpp"

#include "engine/scene/component_registry.hpp"

namespace game {

ENGINE_COMPONENT(ScaleWithScreenSize) {}

}  // namespace game
