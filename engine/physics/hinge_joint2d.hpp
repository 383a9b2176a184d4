/*
 * Declares a hinge whose motor and limit settings are held in the component, apart from the Box2D
 * joint. They can therefore be set before a joint exists and survive its removal and re-creation.
 */
#pragma once
#include "engine/physics/joint2d.hpp"
#include "engine/physics/joint_angle_limits2d.hpp"
#include "engine/physics/joint_motor2d.hpp"

namespace engine {

// A pin (Box2D revolute joint) with an optional motor and angle limits.
class HingeJoint2D : public Joint2D {
  public:
    JointMotor2D motor() const { return motor_; }
    void setMotor(JointMotor2D m);
    bool useMotor() const { return useMotor_; }
    void setUseMotor(bool on);
    JointAngleLimits2D limits() const { return limits_; }
    void setLimits(JointAngleLimits2D l);
    bool useLimits() const { return useLimits_; }
    void setUseLimits(bool on);

    float jointAngle() const;  // degrees
    float jointSpeed() const;  // degrees per second

  protected:
    b2Joint* createJoint(b2World& world, b2Body* a, b2Body* b, Vec2 worldAnchor,
                         Vec2 connectedWorldAnchor) override;
    // Called by each setter here; does nothing while no Box2D joint exists.
    void settingsChanged() override;

  private:
    JointMotor2D motor_;
    bool useMotor_ = false;
    JointAngleLimits2D limits_;
    bool useLimits_ = false;
};

}  // namespace engine
