/*
 * Destroys its game object on the first update that finds its y strictly below the limit.
 */
#include "game/objects/destroy_out_camera.hpp"

#include "engine/engine.hpp"
#include "engine/scene/component_registry.hpp"

namespace game {

void DestroyOutCamera::update() {
    if (transform().position().y < y) world()->destroy(gameObject());
}

ENGINE_COMPONENT(DestroyOutCamera) {
    type.field("y", &DestroyOutCamera::y);
}

}  // namespace game
