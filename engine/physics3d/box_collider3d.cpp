/*
 * Tells the 3D physics world each time a box collider is enabled, disabled or destroyed, and looks
 * up the body a collider belongs to.
 */
#include "engine/physics3d/box_collider3d.hpp"

#include "engine/physics3d/physics_world3d.hpp"
#include "engine/physics3d/rigidbody3d.hpp"
#include "engine/scene/component_registry.hpp"
#include "engine/scene/game_object.hpp"

namespace engine {

// Walks from the collider's own object up to the root, and the nearest enabled body wins. A
// disabled body is passed over and the search goes on above it.
Rigidbody3D* BoxCollider3D::attachedRigidbody() const {
    for (const Transform* t = &transform(); t; t = t->parent())
        if (auto* rb = t->gameObject()->getComponent<Rigidbody3D>())
            if (rb->enabled()) return rb;
    return nullptr;
}

void BoxCollider3D::onEnable() {
    if (PhysicsWorld3D* w = world() ? world()->system<PhysicsWorld3D>() : nullptr) w->changed();
}

void BoxCollider3D::onDisable() {
    if (PhysicsWorld3D* w = world() ? world()->system<PhysicsWorld3D>() : nullptr) w->changed();
}

void BoxCollider3D::onDestroy() {
    if (PhysicsWorld3D* w = world() ? world()->system<PhysicsWorld3D>() : nullptr) w->changed();
}

ENGINE_COMPONENT(BoxCollider3D) {
    type.field("size", &BoxCollider3D::size).field("center", &BoxCollider3D::center);
}

}  // namespace engine
