#pragma once
#include "engine/physics/collision2d.hpp"
#include "engine/scene/component.hpp"

namespace game {

// A surface through which one contact in eight of a crashed block's pieces drops.
class PieceSlideKiller : public engine::Component {
  public:
    void onCollisionEnter2D(const engine::Collision2D& c) override;
};

}  // namespace game
