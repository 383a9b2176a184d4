#pragma once
#include "engine/anim/skeleton_animation.hpp"
#include "engine/physics/collision2d.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"
#include "engine/time/routine.hpp"

namespace game {

// A balloon's face: a random resting face, and a startled one for 2 s after a collision.
class BallloonFaceChange : public engine::Component {
  public:
    engine::Ref<engine::SkeletonAnimation> skeleton;

    bool startled() const { return isTrigger; }

    void start() override;
    void onCollisionEnter2D(const engine::Collision2D& collision) override;

  private:
    void showFace(bool startledFace);
    engine::Routine startle();
    bool isTrigger = false;
};

}  // namespace game
