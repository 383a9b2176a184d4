#pragma once
#include <memory>

#include "engine/physics/collision2d.hpp"
#include "engine/physics/hinge_joint2d.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"
#include "engine/time/routine.hpp"

namespace game {

// A lever that drives a hinge's motor: on runs it at `speed`, off writes `speedOff` and stops
// it; `moveByClock` false turns the speeds round. Locked out for 10 s after each toggle.
class SwitchHinge : public engine::Component {
  public:
    std::shared_ptr<engine::Sprite> off;
    std::shared_ptr<engine::Sprite> on;
    engine::Ref<engine::HingeJoint2D> Hinge;
    engine::Ref<engine::SpriteRenderer> lightAlert;
    engine::Ref<engine::GameObject> mess;
    bool isOn = true;
    bool isActive = true;
    bool moveByClock = true;
    float speed = 200;
    float speedOff = 50;
    bool activeMess = false;

    void start() override;
    void onCollisionEnter2D(const engine::Collision2D& c) override;

  private:
    engine::Routine runactiveMess();
    engine::Routine runCoroutine();
    void look(bool turnedOn);
    void drive(float motorSpeed, bool run);
};

}  // namespace game
