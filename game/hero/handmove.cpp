/*
 * Registers handmove, a component without fields or operations, with the engine.
 */
#include "game/hero/handmove.hpp"

#include "engine/scene/component_registry.hpp"

namespace game {

ENGINE_COMPONENT(handmove) {}

}  // namespace game
