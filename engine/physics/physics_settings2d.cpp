/*
 * Pushes the gravity and the layer pairs from scene data into the physics world once, on waking;
 * the fields are not read again by this code afterwards.
 */
#include "engine/physics/physics_settings2d.hpp"

#include "engine/core/debug_log.hpp"
#include "engine/physics/physics2d.hpp"
#include "engine/scene/component_registry.hpp"
#include "engine/scene/world.hpp"

namespace engine {

ENGINE_COMPONENT(PhysicsSettings2D) {
    type.field("gravity", &PhysicsSettings2D::gravity)
        .field("ignoreLayerCollisions", &PhysicsSettings2D::ignoreLayerCollisions);
}

void PhysicsSettings2D::awake() {
    World& w = *world();
    Physics2D::setGravity(w, gravity);
    for (auto& pair : ignoreLayerCollisions) {
        // A malformed entry is logged and skipped, so the pairs after it still apply.
        if (pair.size() != 2) {
            world()->log().warning("ignoreLayerCollisions wants pairs of layers");
            continue;
        }
        Physics2D::ignoreLayerCollision(w, pair[0], pair[1]);
    }
}

}  // namespace engine
