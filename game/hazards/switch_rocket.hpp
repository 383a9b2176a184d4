#pragma once
#include <memory>

#include "engine/render/sprite.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/ref.hpp"
#include "game/hazards/switch.hpp"

namespace game {

class Rocket;

// A one-shot lever that frees a rocket's launcher (it turns dynamic and falls) and fires the
// rocket along its path.
class SwitchRocket : public Switch {
  public:
    static constexpr float kThreshold = 2.5f;
    SwitchRocket() : Switch(Kind::OneShot, kThreshold) {}

    engine::Ref<engine::GameObject> launcher;
    std::shared_ptr<engine::Sprite> off;
    engine::Ref<Rocket> rocket;

  protected:
    void setUp() override;
    void turned(bool turnedOn) override;
};

}  // namespace game
