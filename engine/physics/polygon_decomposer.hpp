#pragma once
#include <vector>

#include "engine/core/math.hpp"

namespace engine {

// Splits a simple outline (either winding, possibly concave) into convex pieces of at most
// `maxVertices` vertices, counter-clockwise: ear clipping, then merging neighbours while the
// union stays convex. A self-crossing outline falls back to its convex hull.
class PolygonDecomposer {
  public:
    static std::vector<std::vector<Vec2>> decompose(const std::vector<Vec2>& outline,
                                                    int maxVertices = 8);
    static float signedArea(const std::vector<Vec2>& poly);
    static bool isConvex(const std::vector<Vec2>& ccw);
    static std::vector<Vec2> convexHull(std::vector<Vec2> points);
    // Drops repeated and collinear points (and a closing repeat of the first point).
    static std::vector<Vec2> clean(const std::vector<Vec2>& outline, float weld);
};

}  // namespace engine
