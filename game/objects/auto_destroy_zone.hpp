#pragma once
#include "engine/physics/collider2d.hpp"
#include "engine/scene/component.hpp"

namespace game {

// A kill zone: whatever collider enters its trigger loses its object.
class AutoDestroyZone : public engine::Component {
  public:
    void onTriggerEnter2D(engine::Collider2D& other) override;
};

}  // namespace game
