#pragma once
#include "engine/physics/collision2d.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"
#include "engine/time/routine.hpp"

namespace game {

// A wheel pushed sideways by `speed` every physics step. A bump triples the push for 1 s,
// then the wheel and its partner reverse.
class MoveWheel : public engine::Component {
  public:
    float speed = 0.5f;
    bool moveToLeft = true;
    bool smartRunning = true;
    engine::Ref<engine::Rigidbody2D> body;
    bool isVacham = false;
    engine::Ref<MoveWheel> wheelOther;

    void start() override;
    void fixedUpdate() override;
    void onCollisionEnter2D(const engine::Collision2D& c) override;

  private:
    engine::Routine bump();
};

}  // namespace game
