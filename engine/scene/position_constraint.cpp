/*
 * Exposes the source handle to scene data and copies its target's position across.
 */
#include "engine/scene/position_constraint.hpp"

#include "engine/scene/component_registry.hpp"
#include "engine/scene/game_object.hpp"

namespace engine {

ENGINE_COMPONENT(PositionConstraint) {
    type.field("source", &PositionConstraint::source);
}

void PositionConstraint::follow() {
    // An empty or destroyed source leaves the object where it is.
    if (Transform* s = source.get()) transform().setPosition(s->position());
}

}  // namespace engine
