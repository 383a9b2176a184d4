/*
 * Registers the point list so scene data can fill `nodes`.
 */
#include "game/core/polyline.hpp"

#include "engine/scene/component_registry.hpp"

namespace game {

ENGINE_COMPONENT(Polyline) {
    type.field("nodes", &Polyline::nodes);
}

}  // namespace game
