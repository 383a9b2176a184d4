#pragma once
#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/field_codec.hpp"

class b2Body;

namespace engine {

enum class RigidbodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };
enum class ForceMode2D { Force = 0, Impulse = 1 };
enum class CollisionDetectionMode2D { Discrete = 0, Continuous = 1 };
// Flags; combine with |.
enum class RigidbodyConstraints2D {
    None = 0,
    FreezePositionX = 1,
    FreezePositionY = 2,
    FreezePosition = 3,
    FreezeRotation = 4,
    FreezeAll = 7
};
inline RigidbodyConstraints2D operator|(RigidbodyConstraints2D a, RigidbodyConstraints2D b) {
    return static_cast<RigidbodyConstraints2D>(static_cast<int>(a) | static_cast<int>(b));
}
inline bool hasFlag(RigidbodyConstraints2D set, RigidbodyConstraints2D f) {
    return (static_cast<int>(set) & static_cast<int>(f)) == static_cast<int>(f);
}

class PhysicsWorld;
class Collider2D;
class Joint2D;

// A 2D rigid body on its object. Colliders on the object and on children without a body of
// their own belong to it. While dynamic, the object's transform follows the body after each
// step; moving the transform from code teleports the body at the next step.
class Rigidbody2D : public Component {
  public:
    Rigidbody2D() = default;
    ~Rigidbody2D() override;

    RigidbodyType2D bodyType() const { return bodyType_; }
    void setBodyType(RigidbodyType2D t);
    bool isKinematic() const { return bodyType_ == RigidbodyType2D::Kinematic; }
    // True: kinematic. False: dynamic when kinematic (a static body stays static).
    void setIsKinematic(bool k);

    // Mass: explicit once set (kept across type changes), else density times area.
    float mass() const;
    void setMass(float m);
    bool useAutoMass() const { return explicitMass_ <= 0; }
    void setUseAutoMass(bool on);
    float explicitMass() const { return explicitMass_; }  // 0 when by area
    void setExplicitMass(float m);

    float gravityScale() const { return gravityScale_; }
    void setGravityScale(float g);
    float linearDrag() const { return linearDrag_; }
    void setLinearDrag(float d);
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float d);
    RigidbodyConstraints2D constraints() const { return constraints_; }
    void setConstraints(RigidbodyConstraints2D c);
    bool freezeRotation() const {
        return hasFlag(constraints_, RigidbodyConstraints2D::FreezeRotation);
    }
    void setFreezeRotation(bool on);
    CollisionDetectionMode2D collisionDetectionMode() const { return detection_; }
    void setCollisionDetectionMode(CollisionDetectionMode2D m);
    // Off: the body and its colliders leave the simulation.
    bool simulated() const { return simulated_; }
    void setSimulated(bool on);

    Vec2 velocity() const;
    void setVelocity(Vec2 v);
    float angularVelocity() const;  // degrees per second
    void setAngularVelocity(float degreesPerSecond);

    Vec2 position() const;   // the body's own pose
    float rotation() const;  // degrees
    Vec2 worldCenterOfMass() const;

    // Force mode: acts over the next step only (dv = F dt / m). Impulse: dv = J / m at once.
    void addForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
    // The force given along the body's own axes.
    void addRelativeForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
    void addForceAtPosition(Vec2 force, Vec2 worldPoint, ForceMode2D mode = ForceMode2D::Force);
    void addTorque(float torque, ForceMode2D mode = ForceMode2D::Force);
    void wakeUp();
    void sleep();
    bool isAwake() const;
    bool isSleeping() const { return !isAwake(); }

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

  private:
    friend class PhysicsWorld;
    friend class FixtureBuilder;
    friend class ContactReporter;
    friend class Collider2D;
    friend class Joint2D;
    PhysicsWorld* physics() const;
    // Makes the Box2D body at the object's pose if there is none yet.
    b2Body* ensureBody();
    void applyType();
    void applyMass();
    void applySettings();
    void applyEnabled();
    void releaseBody();
    // Hands the forces and impulses gathered since the last step to the body (a dynamic,
    // simulated one), then forgets them.
    void flushForces();
    // Puts the body on the world's list of bodies with forces to hand over at the next step.
    void listForces();
    bool forcesPending() const {
        return pendingForce_ != Vec2{} || pendingTorque_ != 0 || !pendingPointForces_.empty() ||
               pendingImpulse_ != Vec2{} || pendingAngularImpulse_ != 0 ||
               !pendingPointImpulses_.empty();
    }

    RigidbodyType2D bodyType_ = RigidbodyType2D::Dynamic;
    float explicitMass_ = 0;
    float gravityScale_ = 1;
    float linearDrag_ = 0;
    float angularDrag_ = 0.05f;
    RigidbodyConstraints2D constraints_ = RigidbodyConstraints2D::None;
    CollisionDetectionMode2D detection_ = CollisionDetectionMode2D::Discrete;
    bool simulated_ = true;
    Vec2 velocity_;              // until the body exists
    float angularVelocity_ = 0;  // degrees per second, until the body exists

    b2Body* body_ = nullptr;
    std::vector<Collider2D*> riders_;  // colliders with fixtures on body_
    bool live_ = false;                // enabled on an active object
    Vec2 syncedPosition_;
    float syncedAngle_ = 0;  // degrees, as the transform reads it
    Vec2 preStepVelocity_;
    size_t slot_ = 0;            // in PhysicsWorld's list of bodies, while body_ is set
    bool forcesListed_ = false;  // in PhysicsWorld's list of bodies with forces to hand over
    bool released_ = false;      // the component is going: no body again
    // Where the last step this body took part in moved it from and to (degrees), for drawing
    // between steps.
    Vec2 stepFrom_, stepTo_;
    float stepFromAngle_ = 0, stepToAngle_ = 0;
    long poseStep_ = -1;
    Vec2 frozenPosition_;
    // Forces wait for the next step so that a type change made just before still takes them.
    Vec2 pendingForce_;
    float pendingTorque_ = 0;
    struct PointForce {
        Vec2 force, point;
    };
    std::vector<PointForce> pendingPointForces_;
    Vec2 pendingImpulse_;
    float pendingAngularImpulse_ = 0;
    std::vector<PointForce> pendingPointImpulses_;
};

template <>
struct FieldCodec<RigidbodyType2D> {
    static bool read(RigidbodyType2D& v, const nlohmann::json& j, LoadContext& ctx);
    static void remap(RigidbodyType2D&, const RemapTable&) {}
};
template <>
struct FieldCodec<CollisionDetectionMode2D> {
    static bool read(CollisionDetectionMode2D& v, const nlohmann::json& j, LoadContext& ctx);
    static void remap(CollisionDetectionMode2D&, const RemapTable&) {}
};
template <>
struct FieldCodec<RigidbodyConstraints2D> {
    static bool read(RigidbodyConstraints2D& v, const nlohmann::json& j, LoadContext& ctx);
    static void remap(RigidbodyConstraints2D&, const RemapTable&) {}
};

}  // namespace engine
