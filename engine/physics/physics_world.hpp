#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/physics/raycast_hit2d.hpp"
#include "engine/scene/ref.hpp"
#include "engine/scene/system_registry.hpp"
#include "engine/scene/world.hpp"

class b2World;
class b2Body;

namespace engine {

class Collider2D;
class Rigidbody2D;
class Joint2D;
class Transform;

// The engine's 2D world on Box2D. Each fixed step: pending transform moves and forces go in,
// Box2D steps, joints break, then contact reports go out. Box2D callbacks only record;
// enter, stay and exit are worked out from the collider pairs touching after the step, so a
// sleeping pair still reports stay once per step. Changes that handlers make to body types,
// simulation flags, colliders and joints wait until every report of the step has gone out.
class PhysicsWorld : public EngineSystem {
  public:
    explicit PhysicsWorld(World& world);
    World& world() const { return world_; }
    ~PhysicsWorld() override;

    void physicsStep(float dt) override;
    void sceneUnloaded() override;

    Vec2 gravity() const;
    void setGravity(Vec2 g);
    // Which object layers (0 to 31) collide; all pairs do until told otherwise. Pairs already
    // touching are dropped or found again at the next step.
    void setLayerCollision(int a, int b, bool collide);
    bool layersCollide(int a, int b) const;
    long stepCount() const { return steps_; }
    // True while contact reports are being delivered.
    bool reporting() const;
    // Runs `fn` now, or after the report pass when called from inside it; dropped when
    // `owner` is gone by then.
    void runOrDefer(const Object* owner, std::function<void()> fn);

    // Where a body is drawn `alpha` (0..1) of a step after the last step: between the poses
    // before and after that step. Bodies that did not move in it, or were moved by code since,
    // are drawn where they are. What the game reads stays the stepped pose.
    struct DrawnPose {
        const GameObject* object;
        Vec2 stepped;  // the object's position and z angle as the game reads them
        float steppedAngle;
        Vec2 drawn;
        float drawnAngle;
    };
    // Every body's, in no particular order; `out` is refilled.
    void drawnPoses(float alpha, std::vector<DrawnPose>& out) const;

    std::vector<Collider2D*> overlapCircleAll(Vec2 center, float radius);
    RaycastHit2D raycast(Vec2 origin, Vec2 direction, float distance);
    // Brings bodies and colliders up to date with transforms moved by code.
    void syncTransforms();

    // --- plumbing for the physics components --------------------------------------------
    b2World& box2d();
    b2Body* groundBody();
    void bodyCreated(Rigidbody2D& rb);
    void bodyDestroyed(Rigidbody2D& rb);
    void colliderEnabled(Collider2D& c);
    void colliderDisabled(Collider2D& c);
    void colliderDestroyed(Collider2D& c);
    void colliderChanged(Collider2D& c);
    void jointEnabled(Joint2D& j);
    // Forces wait on the body until the next step; the step hands them over first.
    void forcesAdded(Rigidbody2D& rb);
    // Rebuilds colliders under `root` whose nearest body is no longer the one they are on.
    void rehomeBelow(GameObject* root);

  private:
    struct Impl;
    void preStep();
    void postStep(float dt);
    void breakJoints(float dt);

    World& world_;
    std::unique_ptr<Impl> impl_;
    // One per Box2D body of a Rigidbody2D, in creation order. A body asleep through the last
    // step is passed over by reading only this and Box2D's own flags, so that a sleeping world
    // costs about what Box2D's own walk of it does.
    struct BodySlot {
        // Null once the body is gone (pruned at the next sync). The body goes in the
        // component's destroy hook, so while it is set the component is alive.
        b2Body* body;
        Rigidbody2D* rb;
        Transform* transform;  // the component's own
        bool awakeAtStep;      // awake when the last step began
    };
    std::vector<BodySlot> bodies_;
    std::vector<Ref<Rigidbody2D>> forced_;   // bodies given forces since the last step
    std::vector<Ref<Collider2D>> homeless_;  // colliders whose body went, to build again
    std::vector<Ref<Collider2D>> colliders_;
    std::vector<Ref<Joint2D>> joints_;
    std::array<std::uint32_t, 32> layerMasks_;
    long steps_ = 0;
    // The world's count of transform edits when the bodies were last in sync.
    std::uint64_t syncedEdits_ = ~std::uint64_t{0};
    bool pruneNeeded_ = false;
};

}  // namespace engine
