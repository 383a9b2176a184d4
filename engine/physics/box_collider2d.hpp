#pragma once
#include "engine/physics/collider2d.hpp"

namespace engine {

// An axis-aligned box in its object's space, centred on the offset.
class BoxCollider2D : public Collider2D {
  public:
    Vec2 size() const { return size_; }
    void setSize(Vec2 s);
    ColliderShape localShape() const override;

  private:
    Vec2 size_{1, 1};
};

}  // namespace engine
