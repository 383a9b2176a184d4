#pragma once
#include <memory>

#include "engine/render/sprite.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/scene/ref.hpp"
#include "game/hazards/hammer_trap.hpp"
#include "game/hazards/switch.hpp"

namespace game {

// A lever that starts a hammer trap when turned off and lets it rest when turned on again.
class SwitchHammer : public Switch {
  public:
    SwitchHammer() : Switch(Kind::Toggle) {}

    std::shared_ptr<engine::Sprite> on;
    std::shared_ptr<engine::Sprite> off;
    engine::Ref<HammerTrap> hammerTrap;
    engine::Ref<engine::SpriteRenderer> lightAlert;

  protected:
    void setUp() override;
    void turned(bool turnedOn) override;
};

}  // namespace game
