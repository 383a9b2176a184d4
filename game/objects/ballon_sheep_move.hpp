#pragma once
#include "engine/physics/collider2d.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"
#include "engine/tween/tween_component.hpp"

namespace game {

// A moving balloon that bursts when an arrow's tip enters its trigger.
class BallonSheepMove : public engine::Component {
  public:
    engine::Ref<engine::TweenComponent> da;

    void onTriggerEnter2D(engine::Collider2D& other) override;
};

}  // namespace game
