#pragma once
#include "engine/scene/component.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/ref.hpp"

namespace game {

// A simple win panel: its stars and level buttons appear when its closing animation ends.
class winpanel : public engine::Component {
  public:
    engine::Ref<engine::GameObject> stars;
    engine::Ref<engine::GameObject> levelButtons;

    void awake() override;
    // Bound to the end of the panel's closing animation.
    void doorClosed();
    void starisfull(int);
};

}  // namespace game
