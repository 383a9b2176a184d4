#pragma once
#include "engine/core/math.hpp"
#include "engine/physics3d/collision_listener3d.hpp"
#include "engine/physics3d/rigidbody3d.hpp"
#include "engine/scene/component.hpp"

namespace game {

// The blade swinging on a 3D hinge: striking its hinge's bar (a collider named a part of
// "bar_hinge") kicks it back against the way it was speeding up.
class HingeBlade : public engine::Component, public engine::CollisionListener3D {
  public:
    static constexpr float kKick = 200;

    engine::Vec3 lastVelocity{};
    engine::Vec3 forceAddOn{};

    void start() override;
    void update() override;
    void onCollisionEnter3D(const engine::Collision3D& c) override;
};

}  // namespace game
