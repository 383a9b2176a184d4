/*
 * Creates a Box2D revolute joint from stored motor and limit settings and keeps it in step with
 * them. Each setter stores its value and calls settingsChanged(), which pushes all the settings
 * into the joint if one exists; otherwise they wait in the fields until createJoint() reads them.
 * Angles and speeds are in degrees on this side and in radians in Box2D, so they are converted at
 * each crossing.
 */
#include "engine/physics/hinge_joint2d.hpp"

#include <box2d/box2d.h>

#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "engine/scene/component_registry.hpp"

namespace engine {

ENGINE_COMPONENT(HingeJoint2D) {
    type.field("connectedBody", &HingeJoint2D::connectedBody)
        .field("enableCollision", &HingeJoint2D::enableCollision)
        .field("anchor", &HingeJoint2D::anchor)
        .field("connectedAnchor", &HingeJoint2D::connectedAnchor)
        .field("autoConfigureConnectedAnchor", &HingeJoint2D::autoConfigureConnectedAnchor)
        .property<float>("breakForce", &Joint2D::breakForce, &Joint2D::setBreakForce)
        .property<float>("breakTorque", &Joint2D::breakTorque, &Joint2D::setBreakTorque)
        .property("useMotor", &HingeJoint2D::useMotor, &HingeJoint2D::setUseMotor)
        .property("motor", &HingeJoint2D::motor, &HingeJoint2D::setMotor)
        .property("useLimits", &HingeJoint2D::useLimits, &HingeJoint2D::setUseLimits)
        .property("limits", &HingeJoint2D::limits, &HingeJoint2D::setLimits);
}

b2Joint* HingeJoint2D::createJoint(b2World& world, b2Body* a, b2Body* b, Vec2 worldAnchor,
                                   Vec2 connectedWorldAnchor) {
    b2RevoluteJointDef def;
    // The connected side is Box2D's body A, so that the joint angle and a positive motor
    // speed turn this object counter-clockwise, as its z rotation counts.
    def.bodyA = b;
    def.bodyB = a;
    def.localAnchorA = b->GetLocalPoint({connectedWorldAnchor.x, connectedWorldAnchor.y});
    def.localAnchorB = a->GetLocalPoint({worldAnchor.x, worldAnchor.y});
    // Subtracting the present angles makes the joint angle start at 0, so the limits count from
    // the pose at creation.
    def.referenceAngle = a->GetAngle() - b->GetAngle();
    def.collideConnected = enableCollision;
    def.enableMotor = useMotor_;
    def.motorSpeed = motor_.motorSpeed * kDeg2Rad;
    def.maxMotorTorque = std::max(0.0f, motor_.maxMotorTorque);
    def.enableLimit = useLimits_;
    // Ordering the pair keeps lower at or below upper, as Box2D requires: min 45 and max -30
    // become -30 to 45 degrees, then radians.
    def.lowerAngle = std::min(limits_.min, limits_.max) * kDeg2Rad;
    def.upperAngle = std::max(limits_.min, limits_.max) * kDeg2Rad;
    return world.CreateJoint(&def);
}

void HingeJoint2D::settingsChanged() {
    // The cast holds because createJoint() makes nothing but revolute joints.
    auto* j = static_cast<b2RevoluteJoint*>(joint());
    if (!j) return;
    j->EnableMotor(useMotor_);
    j->SetMotorSpeed(motor_.motorSpeed * kDeg2Rad);
    j->SetMaxMotorTorque(std::max(0.0f, motor_.maxMotorTorque));
    j->EnableLimit(useLimits_);
    j->SetLimits(std::min(limits_.min, limits_.max) * kDeg2Rad,
                 std::max(limits_.min, limits_.max) * kDeg2Rad);
    // Box2D does not solve sleeping bodies, so a new motor speed or limit would not move them
    // until something woke them.
    j->GetBodyA()->SetAwake(true);
    j->GetBodyB()->SetAwake(true);
}

void HingeJoint2D::setMotor(JointMotor2D m) {
    motor_ = m;
    settingsChanged();
}

void HingeJoint2D::setUseMotor(bool on) {
    useMotor_ = on;
    settingsChanged();
}

void HingeJoint2D::setLimits(JointAngleLimits2D l) {
    limits_ = l;
    settingsChanged();
}

void HingeJoint2D::setUseLimits(bool on) {
    useLimits_ = on;
    settingsChanged();
}

float HingeJoint2D::jointAngle() const {
    // Without a joint the reading is 0, the same as an unturned hinge; isConnected() tells the two
    // apart.
    auto* j = static_cast<b2RevoluteJoint*>(joint());
    return j ? j->GetJointAngle() * kRad2Deg : 0;
}

float HingeJoint2D::jointSpeed() const {
    auto* j = static_cast<b2RevoluteJoint*>(joint());
    return j ? j->GetJointSpeed() * kRad2Deg : 0;
}

}  // namespace engine
