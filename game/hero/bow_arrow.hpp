#pragma once
#include "engine/core/math.hpp"
#include "engine/physics/collision2d.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/ref.hpp"
#include "engine/time/routine.hpp"

namespace game {

// A shot arrow: hidden for its first physics step, then turned along its flight until it
// first hits something, and removed 2 s after its first free flight step.
class BowArrow : public engine::Component {
  public:
    engine::Ref<engine::GameObject> hero;
    engine::Ref<engine::SpriteRenderer> sp;
    int n = 0;
    float speedx = 0;
    float speedy = 0;
    engine::Vec3 lastPosition;
    bool isHit = false;

    // The removal is scheduled (from the first free flight step).
    bool removalScheduled() const { return removal_.running(); }

    void awake() override;
    void fixedUpdate() override;
    void onCollisionEnter2D(const engine::Collision2D& collision) override;

  private:
    engine::Routine removeLater();
    engine::RoutineHandle removal_;
    bool scheduled_ = false;
};

}  // namespace game
