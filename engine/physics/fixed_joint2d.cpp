/*
 * Creates a Box2D weld joint between two bodies from world-space anchors and exposes its settings
 * as component fields.
 */
#include "engine/physics/fixed_joint2d.hpp"

#include <box2d/box2d.h>

#include "engine/physics/rigidbody2d.hpp"
#include "engine/scene/component_registry.hpp"

namespace engine {

ENGINE_COMPONENT(FixedJoint2D) {
    type.field("connectedBody", &FixedJoint2D::connectedBody)
        .field("enableCollision", &FixedJoint2D::enableCollision)
        .field("anchor", &FixedJoint2D::anchor)
        .field("connectedAnchor", &FixedJoint2D::connectedAnchor)
        .field("autoConfigureConnectedAnchor", &FixedJoint2D::autoConfigureConnectedAnchor)
        .property<float>("breakForce", &Joint2D::breakForce, &Joint2D::setBreakForce)
        .property<float>("breakTorque", &Joint2D::breakTorque, &Joint2D::setBreakTorque)
        .field("frequency", &FixedJoint2D::frequency)
        .field("dampingRatio", &FixedJoint2D::dampingRatio);
}

b2Joint* FixedJoint2D::createJoint(b2World& world, b2Body* a, b2Body* b, Vec2 worldAnchor,
                                   Vec2 connectedWorldAnchor) {
    b2WeldJointDef def;
    def.bodyA = a;
    def.bodyB = b;
    def.localAnchorA = a->GetLocalPoint({worldAnchor.x, worldAnchor.y});
    def.localAnchorB = b->GetLocalPoint({connectedWorldAnchor.x, connectedWorldAnchor.y});
    // Taking the present angle difference as the reference keeps the bodies as they are: with a at
    // 10 degrees and b at 40, the weld holds 30 instead of turning b to match a.
    def.referenceAngle = b->GetAngle() - a->GetAngle();
    def.collideConnected = enableCollision;
    // At a frequency of 0 or less, stiffness and damping keep their default of 0, which Box2D
    // treats as a rigid weld.
    if (frequency > 0)
        b2AngularStiffness(def.stiffness, def.damping, frequency, dampingRatio, a, b);
    return world.CreateJoint(&def);
}

}  // namespace engine
