/*
 * Tells the 3D physics world each time a hinge is enabled, disabled or destroyed; the hinge holds
 * only settings and no Bullet constraint. Without a world or a 3D physics system the callbacks do
 * nothing.
 */
#include "engine/physics3d/hinge_joint3d.hpp"

#include "engine/physics3d/physics_world3d.hpp"
#include "engine/physics3d/rigidbody3d.hpp"
#include "engine/scene/component_registry.hpp"

namespace engine {

void HingeJoint3D::onEnable() {
    if (PhysicsWorld3D* w = world() ? world()->system<PhysicsWorld3D>() : nullptr) w->changed();
}

void HingeJoint3D::onDisable() {
    if (PhysicsWorld3D* w = world() ? world()->system<PhysicsWorld3D>() : nullptr) w->changed();
}

void HingeJoint3D::onDestroy() {
    if (PhysicsWorld3D* w = world() ? world()->system<PhysicsWorld3D>() : nullptr) w->changed();
}

ENGINE_COMPONENT(HingeJoint3D) {
    type.field("connectedBody", &HingeJoint3D::connectedBody)
        .field("anchor", &HingeJoint3D::anchor)
        .field("axis", &HingeJoint3D::axis);
}

}  // namespace engine
