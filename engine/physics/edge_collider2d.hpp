/*
 * Declares an edge-chain collider that stores its points without the offset and starts as a level
 * segment one unit long, centred on the origin.
 */
#pragma once
#include <vector>

#include "engine/physics/collider2d.hpp"

namespace engine {

// An open chain of two-sided segments.
class EdgeCollider2D : public Collider2D {
  public:
    const std::vector<Vec2>& points() const { return points_; }
    std::vector<Vec2> pointsCopy() const { return points_; }
    void setPoints(std::vector<Vec2> pts);
    ColliderShape localShape() const override;

  private:
    std::vector<Vec2> points_{{-0.5f, 0}, {0.5f, 0}};
};

}  // namespace engine
