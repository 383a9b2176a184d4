#pragma once
#include "engine/scene/component.hpp"

namespace game {

// Rescales an interface element once: its width times `myscale`, its height set to `myscale`.
class bgui : public engine::Component {
  public:
    float myscale = 1;

    void start() override;
};

}  // namespace game
