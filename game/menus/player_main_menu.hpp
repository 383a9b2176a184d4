#pragma once
#include "engine/anim/skeleton_animation.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"

namespace game {

// The main menu's hero figure: a new look, drawn at random, every 3 s.
class PlayerMainMenu : public engine::Component {
  public:
    static constexpr int kPeriod = 3;

    engine::Ref<engine::SkeletonAnimation> skeleton;
    int time = kPeriod;  // scene second at which the next change is due

    void fixedUpdate() override;
};

}  // namespace game
