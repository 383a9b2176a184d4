/*
 * Destroys the object of any collider that enters the trigger, without checking its tag.
 */
#include "game/objects/auto_destroy_zone.hpp"

#include "engine/engine.hpp"
#include "engine/scene/component_registry.hpp"

namespace game {

void AutoDestroyZone::onTriggerEnter2D(engine::Collider2D& other) {
    world()->destroy(other.gameObject());
}

ENGINE_COMPONENT(AutoDestroyZone) {}

}  // namespace game
