#pragma once
#include <string>
#include <vector>

#include "engine/physics/collider2d.hpp"

namespace engine {

// A closed outline of any winding; a concave one is split into convex fixtures of at most
// eight vertices. An outline with no area becomes a box over its points.
class PolygonCollider2D : public Collider2D {
  public:
    const std::vector<Vec2>& points() const { return points_; }
    std::vector<Vec2> pointsCopy() const { return points_; }
    void setPoints(std::vector<Vec2> pts);
    ColliderShape localShape() const override;

    // Scene data's outline: repeated points are dropped (said in `why`); fewer than three
    // distinct points, no area, or an outline that crosses itself is refused.
    static bool checkPoints(std::vector<Vec2>& pts, std::string& why);

  private:
    std::vector<Vec2> points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
};

}  // namespace engine
