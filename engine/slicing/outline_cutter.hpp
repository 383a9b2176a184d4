#pragma once
#include <functional>
#include <vector>

#include "engine/core/math.hpp"

namespace engine {

class Random;

// Cuts a closed outline (either winding, may be concave, no holes) into convex pieces by random
// straight lines. Each pass draws one line per current piece, through a random point of the
// outline's bounds at a random angle, and cuts that piece by it; a line that misses a piece
// leaves it whole. Passes go on until there are at least `count` pieces (or the pass limit).
// Pieces that are still concave, or have more corners than a physics polygon takes, are split
// into convex parts at the end. Every piece is counter-clockwise.
class OutlineCutter {
  public:
    // Pieces below this area (square world units) are never made: the physics engine would
    // weld such a sliver's corners together and reject it, or stand a box in its place.
    static constexpr float kMinPieceArea = 1e-3f;
    // Corners closer than this are one corner.
    static constexpr float kWeld = 0.01f;
    static constexpr int kMaxCorners = 8;
    static constexpr int kMaxPasses = 32;

    // A random line: a point inside the bounds and an angle in degrees.
    struct Line {
        Vec2 point;
        float degrees = 0;
    };
    using LineSource = std::function<Line(Vec2 boundsMin, Vec2 boundsMax)>;

    // Lines drawn from a random source (a world's: seedable, scriptable), kept by reference.
    static LineSource randomLines(Random& random);

    static std::vector<std::vector<Vec2>> cut(const std::vector<Vec2>& outline, int count,
                                              const LineSource& lines);
    // Cuts one convex or concave piece by one line; empty when the line misses it or a part
    // would be below the minimum area.
    static std::vector<std::vector<Vec2>> split(const std::vector<Vec2>& piece, const Line& line);
    static float area(const std::vector<Vec2>& polygon);  // unsigned
    static bool isConvex(const std::vector<Vec2>& polygon);
};

}  // namespace engine
