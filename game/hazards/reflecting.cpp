/*
 * Registers the marker, with no fields or operations.
 */
#include "game/hazards/reflecting.hpp"

#include "engine/scene/component_registry.hpp"

namespace game {

ENGINE_COMPONENT(Reflecting) {}

}  // namespace game
