#pragma once
#include <memory>

#include "engine/physics/collision2d.hpp"
#include "engine/render/sprite.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/ref.hpp"
#include "engine/time/routine.hpp"

namespace game {

class Rocket;

// A one-shot lever that frees a rocket's launcher (it turns dynamic and falls) and fires the
// rocket along its path.
class SwitchRocket : public engine::Component {
  public:
    static constexpr float kThreshold = 2.5f;

    engine::Ref<engine::GameObject> launcher;
    std::shared_ptr<engine::Sprite> off;
    engine::Ref<Rocket> rocket;
    engine::Ref<engine::GameObject> mess;
    bool isOn = true;
    bool activeMess = false;

    void start() override;
    void onCollisionEnter2D(const engine::Collision2D& c) override;

  private:
    engine::Routine runactiveMess();
    void fire();
};

}  // namespace game
