#pragma once
#include "engine/core/math.hpp"
#include "engine/scene/component.hpp"

namespace engine {

enum class ForceMode3D { Force = 0, Impulse = 1 };

// A 3D rigid body on Bullet. It lives in its own world, which never meets the 2D one; its
// shape is made of the box colliders on its object and on children without a body of their
// own. While dynamic, the transform follows the body after each step.
class Rigidbody3D : public Component {
  public:
    float mass = 1;
    bool useGravity = true;
    bool isKinematic = false;
    float drag = 0;
    float angularDrag = 0.05f;

    Vec3 velocity() const;
    void setVelocity(Vec3 v);
    Vec3 angularVelocity() const;  // radians per second, world axes
    void setAngularVelocity(Vec3 w);
    // Force mode acts over the next step only; impulse changes the velocity at once.
    void addForce(Vec3 force, ForceMode3D mode = ForceMode3D::Force);
    // The force given along the body's own axes.
    void addRelativeForce(Vec3 force, ForceMode3D mode = ForceMode3D::Force);

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

  private:
    friend class PhysicsWorld3D;
    Vec3 velocity_{};
    Vec3 angularVelocity_{};
    Vec3 pendingForce_{};
    Vec3 pendingImpulse_{};
    void* body_ = nullptr;  // btRigidBody, owned by the world
};

}  // namespace engine
