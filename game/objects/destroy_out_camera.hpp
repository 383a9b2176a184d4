#pragma once
#include "engine/scene/component.hpp"

namespace game {

// Removes its object once it has fallen below `y`.
class DestroyOutCamera : public engine::Component {
  public:
    float y = -5;

    void update() override;
};

}  // namespace game
