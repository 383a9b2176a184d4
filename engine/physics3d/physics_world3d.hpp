#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/scene/ref.hpp"
#include "engine/scene/system_registry.hpp"
#include "engine/scene/world.hpp"

namespace engine {

class Rigidbody3D;
class BoxCollider3D;
class HingeJoint3D;

// The engine's small 3D world on Bullet, stepped with the 2D one at each fixed step and
// sharing nothing with it. Bodies, shapes and hinges are rebuilt from the components whenever
// one of them comes or goes (velocities kept), then Bullet steps once; collision enter and
// exit come from the pairs of colliders touching after the step.
class PhysicsWorld3D : public EngineSystem {
  public:
    explicit PhysicsWorld3D(World& world);
    ~PhysicsWorld3D() override;

    void physicsStep(float dt) override;
    void sceneUnloaded() override;

    Vec3 gravity() const { return gravity_; }
    void setGravity(Vec3 g);
    long stepCount() const { return steps_; }

    // Plumbing for the components.
    void changed() { dirty_ = true; }
    void bodyGone(Rigidbody3D& rb);

  private:
    struct Impl;
    void rebuild();
    void release();
    void preStep();
    void postStep();
    void report();

    World& world_;
    std::unique_ptr<Impl> impl_;
    Vec3 gravity_{0, -9.81f, 0};
    bool dirty_ = true;
    long steps_ = 0;
    std::map<std::pair<std::int64_t, std::int64_t>,
             std::pair<Ref<BoxCollider3D>, Ref<BoxCollider3D>>>
        touching_;
};

}  // namespace engine
