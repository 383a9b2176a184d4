#pragma once
#include <memory>

#include "engine/physics/hinge_joint2d.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/scene/ref.hpp"
#include "game/hazards/switch.hpp"

namespace game {

// A one-shot lever that breaks the hinge holding a saw (break force 0), releasing it.
class SwitchSaw : public Switch {
  public:
    static constexpr float kThreshold = 3.0f;
    SwitchSaw() : Switch(Kind::OneShot, kThreshold) {}

    std::shared_ptr<engine::Sprite> off;
    engine::Ref<engine::HingeJoint2D> Hinge;
    engine::Ref<engine::SpriteRenderer> lightAlert;

  protected:
    void setUp() override;
    void turned(bool turnedOn) override;
};

}  // namespace game
