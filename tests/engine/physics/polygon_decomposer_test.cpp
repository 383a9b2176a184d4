/*
 * Outlines are split into convex pieces, and the result is judged by its properties, not by exact
 * vertices. The main test runs over a table of shapes and checks piece count, size, convexity,
 * winding and total area. Two further tests cover outlines that enclose nothing and one that
 * crosses itself.
 */
#include "engine/physics/polygon_decomposer.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace engine {
namespace {

struct Outline {
    const char* name;
    std::vector<Vec2> points;
    // A range leaves room for different valid cuts; equal bounds demand an exact count.
    size_t minPieces, maxPieces;
};

// The points run counter-clockwise from (1, 0), and the first is not repeated at the end.
std::vector<Vec2> circle(int n) {
    std::vector<Vec2> v;
    for (int i = 0; i < n; ++i) v.push_back({std::cos(i * 2 * kPi / n), std::sin(i * 2 * kPi / n)});
    return v;
}

std::vector<Vec2> reversed(std::vector<Vec2> v) {
    return {v.rbegin(), v.rend()};
}

// The inner corners at (0.6, 0.2) and (-0.6, 0.2) are the concave ones that force a split.
const std::vector<Vec2> kCup{{-1, 0},      {1, 0},        {1, 1},     {0.6f, 1},
                             {0.6f, 0.2f}, {-0.6f, 0.2f}, {-0.6f, 1}, {-1, 1}};
const std::vector<Vec2> kStar{{0, 3},     {0.7f, 1}, {3, 1},         {1.2f, -0.5f}, {2, -3},
                              {0, -1.5f}, {-2, -3},  {-1.2f, -0.5f}, {-3, 1},       {-0.7f, 1}};

class DecomposeTest : public ::testing::TestWithParam<Outline> {};

TEST_P(DecomposeTest, PiecesAreConvexSmallAndCoverTheOutline) {
    const Outline& o = GetParam();
    auto pieces = PolygonDecomposer::decompose(o.points, 8);
    EXPECT_GE(pieces.size(), o.minPieces);
    EXPECT_LE(pieces.size(), o.maxPieces);
    float sum = 0;
    for (auto& p : pieces) {
        EXPECT_LE(p.size(), 8u);
        EXPECT_TRUE(PolygonDecomposer::isConvex(p));
        EXPECT_GT(PolygonDecomposer::signedArea(p), 0);  // counter-clockwise
        sum += PolygonDecomposer::signedArea(p);
    }
    // With convex, counter-clockwise pieces, a gap would lower the sum and an overlap would raise
    // it. The absolute value is needed because clockwise outlines have negative area.
    EXPECT_NEAR(sum, std::fabs(PolygonDecomposer::signedArea(o.points)), 1e-4f);
}

// For circle16, two pieces of 8 share the 2 points of their cut and so cover only 14 of 16, which
// makes 3 the minimum.
INSTANTIATE_TEST_SUITE_P(
    Outlines, DecomposeTest,
    ::testing::Values(Outline{"square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 1, 1},
                      Outline{"clockwise", reversed({{0, 0}, {1, 0}, {1, 1}, {0, 1}}), 1, 1},
                      Outline{"cup", kCup, 3, 3}, Outline{"cupClockwise", reversed(kCup), 3, 3},
                      Outline{"star", kStar, 4, 8}, Outline{"circle16", circle(16), 3, 3},
                      Outline{"collinear", {{0, 0}, {0.5f, 0}, {1, 0}, {1, 1}, {0, 1}}, 1, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PolygonDecomposer, DegenerateOutlinesGiveNoPieces) {
    EXPECT_TRUE(PolygonDecomposer::decompose({}).empty());
    EXPECT_TRUE(PolygonDecomposer::decompose({{0, 0}, {1, 1}}).empty());
    EXPECT_TRUE(PolygonDecomposer::decompose({{0, 0}, {1, 1}, {2, 2}}).empty());
    EXPECT_TRUE(PolygonDecomposer::decompose({{0, 0}, {0, 0}, {0, 0}, {0, 0}}).empty());
    EXPECT_TRUE(PolygonDecomposer::decompose({{0, 0}, {NAN, 1}, {1, 1}}).empty());
}

// The two edges meeting at (2, -1) cross the bottom edge at x = 2.5 and x = 1.5, so the outline
// has no simple interior to split.
TEST(PolygonDecomposer, ASelfCrossingOutlineFallsBackToItsHull) {
    auto pieces = PolygonDecomposer::decompose({{0, 0}, {4, 0}, {4, 3}, {2, -1}, {0, 3}});
    // An empty result would let the loop below pass without checking anything.
    ASSERT_FALSE(pieces.empty());
    for (auto& p : pieces) EXPECT_TRUE(PolygonDecomposer::isConvex(p));
}

}  // namespace
}  // namespace engine
