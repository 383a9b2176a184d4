#pragma once
#include "engine/physics/collision2d.hpp"
#include "engine/scene/component.hpp"

namespace game {

// Lets go of the hinge and fixed joints on its object when an arrow touches the object.
class BalloonHinge : public engine::Component {
  public:
    bool hitted() const { return isHitted; }

    void onCollisionEnter2D(const engine::Collision2D& collision) override;
    void onTriggerEnter2D(engine::Collider2D& other) override;

  private:
    bool isHitted = false;
};

}  // namespace game
