#pragma once
#include "engine/scene/component.hpp"

namespace game {

// Keeps an object in the scene but hidden until something shows it: it hides itself before
// its first frame.
class HideOnStart : public engine::Component {
  public:
    void start() override;
};

}  // namespace game
