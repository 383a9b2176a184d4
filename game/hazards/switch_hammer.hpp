#pragma once
#include <memory>

#include "engine/physics/collision2d.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"
#include "engine/time/routine.hpp"
#include "game/hazards/hammer_trap.hpp"

namespace game {

// A lever that starts a hammer trap when turned off and lets it rest when turned on again;
// a strong enough hit toggles it, then it ignores everything for 10 s.
class SwitchHammer : public engine::Component {
  public:
    std::shared_ptr<engine::Sprite> on;
    std::shared_ptr<engine::Sprite> off;
    engine::Ref<HammerTrap> hammerTrap;
    engine::Ref<engine::SpriteRenderer> lightAlert;
    engine::Ref<engine::GameObject> mess;
    bool isOn = true;
    bool isActive = true;
    bool activeMess = false;

    void start() override;
    void onCollisionEnter2D(const engine::Collision2D& c) override;

  private:
    engine::Routine runactiveMess();
    engine::Routine runCoroutine();
    void look(bool turnedOn);
};

}  // namespace game
