#pragma once
#include "engine/scene/component.hpp"

namespace game {

// A drifting boat that steers back to its starting x and, once in five seconds with one
// chance in ten, drops one of its children (detached, its hinge switched off).
class BoatManager : public engine::Component {
  public:
    static constexpr int kPeriod = 5;
    static constexpr float kSlack = 0.1f;

    int time = 0;
    float x = 0;
    float speed = 0.005f;

    void start() override;
    void update() override;
    void fixedUpdate() override;
};

}  // namespace game
