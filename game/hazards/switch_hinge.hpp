#pragma once
#include <memory>

#include "engine/physics/hinge_joint2d.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/scene/ref.hpp"
#include "game/hazards/switch.hpp"

namespace game {

// A lever that drives a hinge's motor: on runs it at `speed`, off writes `speedOff` and stops
// it; `moveByClock` false turns the speeds round.
class SwitchHinge : public Switch {
  public:
    SwitchHinge() : Switch(Kind::Toggle) {}

    std::shared_ptr<engine::Sprite> off;
    std::shared_ptr<engine::Sprite> on;
    engine::Ref<engine::HingeJoint2D> Hinge;
    engine::Ref<engine::SpriteRenderer> lightAlert;
    bool moveByClock = true;
    float speed = 200;
    float speedOff = 50;

  protected:
    void setUp() override;
    void turned(bool turnedOn) override;

  private:
    void drive(float motorSpeed, bool run);
};

}  // namespace game
