#pragma once
#include "engine/physics/collision2d.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/ref.hpp"

namespace game {

// A locked door that opens when a body named like its key bumps into it: its box collider
// goes off, both doors play their tweens and the "Light" children of doors and key go out.
class LockDoor : public engine::Component {
  public:
    engine::Ref<engine::GameObject> door1;
    engine::Ref<engine::GameObject> door2;
    engine::Ref<engine::GameObject> Key;

    void start() override;
    void onCollisionEnter2D(const engine::Collision2D& c) override;

  private:
    std::string keyName_;
    bool hasKey_ = false;
};

}  // namespace game
