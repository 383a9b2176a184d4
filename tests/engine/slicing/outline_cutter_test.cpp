/*
 * Checks how OutlineCutter divides outlines, with random lines over a table of shapes and with
 * hand-placed lines for the edge cases. The table test looks at properties that hold whatever the
 * lines are: piece count, convexity, corner limit, least area and total area. The others call
 * split() for a single line, or cut() with a scripted line source, where the exact result can be
 * worked out by hand.
 */
#include "engine/slicing/outline_cutter.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/random.hpp"

namespace engine {
namespace {

struct OutlineCase {
    std::string name;
    std::vector<Vec2> outline;
};

std::vector<OutlineCase> outlines() {
    return {
        {"box", {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}}},
        {"triangle", {{0, 0}, {1.2f, 0}, {0.3f, 0.9f}}},
        // Concave, and given clockwise.
        {"concaveL", {{0, 0}, {0, 1}, {0.4f, 1}, {0.4f, 0.4f}, {1, 0.4f}, {1, 0}}},
        {"thinPlank", {{-1, -0.05f}, {1, -0.05f}, {1, 0.05f}, {-1, 0.05f}}},
    };
}

class CutTable : public ::testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(CutTable, AtLeastTheCountOfConvexPiecesThatKeepTheArea) {
    // The first parameter is an index into outlines(), the second the least number of pieces
    // wanted.
    auto [which, count] = GetParam();
    OutlineCase c = outlines()[which];
    for (std::uint64_t seed : {1u, 7u, 42u}) {
        Random random;
        random.seed(seed);
        auto pieces = OutlineCutter::cut(c.outline, count, OutlineCutter::randomLines(random));
        SCOPED_TRACE(c.name + " count " + std::to_string(count) + " seed " + std::to_string(seed));
        // More than asked is allowed: the concave L cannot stay whole even at count 1, since each
        // piece has to be convex.
        EXPECT_GE(static_cast<int>(pieces.size()), count);
        float sum = 0;
        for (const auto& p : pieces) {
            EXPECT_TRUE(OutlineCutter::isConvex(p));
            EXPECT_LE(p.size(), static_cast<size_t>(OutlineCutter::kMaxCorners));
            EXPECT_GE(OutlineCutter::area(p), OutlineCutter::kMinPieceArea);
            sum += OutlineCutter::area(p);
        }
        float whole = OutlineCutter::area(c.outline);
        EXPECT_NEAR(sum, whole, whole * 0.001f);
    }
}

// The range must match the number of entries in outlines(), as the index is not checked. 4
// outlines by 6 counts by 3 seeds make 72 cuts.
INSTANTIATE_TEST_SUITE_P(Outlines, CutTable,
                         ::testing::Combine(::testing::Range(0, 4),
                                            ::testing::Values(1, 2, 3, 5, 8, 16)));

TEST(OutlineCutter, ALineThatMissesAPieceLeavesItWhole) {
    std::vector<Vec2> box{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // A line is a point and an angle in degrees. This one runs level at y = 5, above the box, and
    // an empty result means no cut was made.
    EXPECT_TRUE(OutlineCutter::split(box, {{5, 5}, 0}).empty());
    // The first line halves the box; the second pass's lines miss both halves.
    int calls = 0;
    auto lines = [&](Vec2, Vec2) {
        ++calls;
        return calls == 1 ? OutlineCutter::Line{{0.5f, 0.5f}, 90}
                          : OutlineCutter::Line{{0.5f, 3}, 0};
    };
    auto pieces = OutlineCutter::cut(box, 3, lines);
    EXPECT_EQ(pieces.size(), 2u);
    for (const auto& p : pieces) EXPECT_NEAR(OutlineCutter::area(p), 0.5f, 1e-5f);
    // The first pass asks for one line, and each later pass asks for one per half. cut() gives up
    // after kMaxPasses, so it can return fewer pieces than the 3 requested.
    EXPECT_EQ(calls, 1 + 2 * (OutlineCutter::kMaxPasses - 1));
}

TEST(OutlineCutter, ACutThatWouldLeaveASliverIsNotMade) {
    std::vector<Vec2> box{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // 0.0005 of the box would be left on the far side.
    EXPECT_TRUE(OutlineCutter::split(box, {{0.9995f, 0.5f}, 90}).empty());
    auto halves = OutlineCutter::split(box, {{0.3f, 0.5f}, 90});
    ASSERT_EQ(halves.size(), 2u);
    EXPECT_NEAR(OutlineCutter::area(halves[0]) + OutlineCutter::area(halves[1]), 1, 1e-5f);
}

TEST(OutlineCutter, AConcaveOutlineCutAcrossItsNotchGivesThreeParts) {
    // A U: a horizontal line through both arms leaves two arms above it and the base below.
    std::vector<Vec2> u{{0, 0}, {3, 0}, {3, 2}, {2, 2}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
    // The part below keeps the lower half of the notch and is still concave, so split() alone does
    // not promise convex parts.
    auto parts = OutlineCutter::split(u, {{1.5f, 1.5f}, 0});
    EXPECT_EQ(parts.size(), 3u);
}

TEST(OutlineCutter, AnOutlineBelowTheMinimumGivesNoPieces) {
    // The area is 0.01 * 0.01 = 0.0001. The outline itself is not handed back as a single piece.
    std::vector<Vec2> tiny{{0, 0}, {0.01f, 0}, {0.01f, 0.01f}, {0, 0.01f}};
    Random random;
    EXPECT_TRUE(OutlineCutter::cut(tiny, 3, OutlineCutter::randomLines(random)).empty());
}

}  // namespace
}  // namespace engine
