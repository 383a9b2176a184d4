#pragma once
#include <functional>
#include <limits>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"

class b2Joint;
class b2World;
class b2Body;

namespace engine {

class PhysicsWorld;
class Rigidbody2D;

// Base of the 2D joints. The joint holds its object's body to `connectedBody` (to the world
// when none was ever given). After each step a joint whose reaction reaches its break force
// or torque breaks: the break listeners run, then the component is destroyed. A break force
// of 0 breaks at the next step whatever the load. Switching the component off removes the
// joint until it is switched on again.
class Joint2D : public Component {
  public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    Ref<Rigidbody2D> connectedBody;
    bool enableCollision = false;
    Vec2 anchor;           // in this object's space
    Vec2 connectedAnchor;  // in the connected object's space (world space without one)
    bool autoConfigureConnectedAnchor = true;

    float breakForce() const { return breakForce_; }
    void setBreakForce(float f) { breakForce_ = f; }
    float breakTorque() const { return breakTorque_; }
    void setBreakTorque(float t) { breakTorque_ = t; }

    Rigidbody2D* attachedRigidbody() const;
    bool isBroken() const { return broken_; }
    // Joined in Box2D right now.
    bool isConnected() const { return joint_ != nullptr; }
    // Reaction at the last step (newtons, newton-metres).
    Vec2 reactionForce() const { return reactionForce_; }
    float reactionTorque() const { return reactionTorque_; }

    using BreakListener = std::function<void(Joint2D&)>;
    void addBreakListener(BreakListener fn) { breakListeners_.push_back(std::move(fn)); }

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    ~Joint2D() override;

  protected:
    // Builds the Box2D joint between the two bodies; the world anchor is given.
    virtual b2Joint* createJoint(b2World& world, b2Body* a, b2Body* b, Vec2 worldAnchor,
                                 Vec2 connectedWorldAnchor) = 0;
    // Re-applies settings that changed at run time (motor, limits).
    virtual void settingsChanged() {}
    b2Joint* joint() const { return joint_; }
    PhysicsWorld* physics() const;

  private:
    friend class PhysicsWorld;
    bool tryCreate();
    void release();

    float breakForce_ = kInfinity;
    float breakTorque_ = kInfinity;
    b2Joint* joint_ = nullptr;
    bool broken_ = false;
    bool live_ = false;
    bool hadConnected_ = false;
    Vec2 reactionForce_;
    float reactionTorque_ = 0;
    std::vector<BreakListener> breakListeners_;
};

}  // namespace engine
