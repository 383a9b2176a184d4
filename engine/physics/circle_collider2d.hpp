#pragma once
#include "engine/physics/collider2d.hpp"

namespace engine {

// A circle; its radius grows with the larger of the object's x and y scale.
class CircleCollider2D : public Collider2D {
  public:
    float radius() const { return radius_; }
    void setRadius(float r);
    ColliderShape localShape() const override;

  private:
    float radius_ = 0.5f;
};

}  // namespace engine
