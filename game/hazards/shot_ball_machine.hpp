#pragma once
#include "engine/scene/component.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/ref.hpp"

namespace game {

// Clones `ball` at its own place every `delaySHot` whole seconds of level time and throws it
// upward in a random direction with one step of force.
class ShotBallMachine : public engine::Component {
  public:
    engine::Ref<engine::GameObject> ball;  // template
    float size = 1;
    int power = 300;
    int delaySHot = 1;
    int time = 0;
    float defaultScaleX = 1, defaultScaleY = 1, defaultScaleZ = 1;
    float x1 = -2, x2 = 2;
    float y1 = 5, y2 = 7;

    void start() override;
    void update() override;
};

}  // namespace game
