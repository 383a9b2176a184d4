/*
 * Checks the engine's random source: repeatable seeding, integer ranges that leave out max, float
 * ranges that may reach it, empty ranges and scripted draws. The fixture gives each test a fresh
 * generator. Scripted values are used up first, one a draw, and the seeded sequence then goes on
 * as if they had not been there.
 */
#include "engine/platform/random.hpp"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <set>
#include <vector>

namespace engine {
namespace {

class RandomTest : public ::testing::Test {
  protected:
    Random random;
};

// Puts integer, float and unit draws in one sequence of 60. A double holds an int or a float
// exactly, so the lists can be compared with plain equality.
std::vector<double> mixedDraws(Random& random) {
    std::vector<double> out;
    for (int i = 0; i < 20; ++i) {
        out.push_back(random.range(0, 1000));
        out.push_back(random.range(-2.0f, 2.0f));
        out.push_back(random.value());
    }
    return out;
}

TEST_F(RandomTest, TheSameSeedGivesTheSameDraws) {
    random.seed(42);
    const auto first = mixedDraws(random);
    random.seed(42);
    EXPECT_EQ(mixedDraws(random), first);
    random.seed(43);
    EXPECT_NE(mixedDraws(random), first);
}

TEST_F(RandomTest, IntegerRangesExcludeMaxAndReachEveryOtherValue) {
    random.seed(1);
    struct Case {
        int min, max;
    } cases[] = {{0, 3}, {-5, -2}, {-1, 2}, {7, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.min) + ".." + std::to_string(c.max));
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) {
            int v = random.range(c.min, c.max);
            ASSERT_GE(v, c.min);
            ASSERT_LT(v, c.max);
            seen.insert(v);
        }
        // No draw left [min, max), so a set of max - min values proves that all came up; {7, 8}
        // must give 7 alone.
        EXPECT_EQ(seen.size(), static_cast<std::size_t>(c.max - c.min));
    }
    // The widest range neither overflows nor reaches max.
    for (int i = 0; i < 1000; ++i) ASSERT_LT(random.range(INT_MIN, INT_MAX), INT_MAX);
}

TEST_F(RandomTest, FloatDrawsStayInsideTheirBounds) {
    random.seed(2);
    for (int i = 0; i < 2000; ++i) {
        float v = random.range(0.25f, 0.75f);
        ASSERT_GE(v, 0.25f);
        ASSERT_LE(v, 0.75f);
        float u = random.value();
        ASSERT_GE(u, 0.0f);
        ASSERT_LE(u, 1.0f);
        // The width, twice FLT_MAX, does not fit a float: min + t * (max - min) worked out in
        // floats would reach infinity.
        float wide = random.range(-FLT_MAX, FLT_MAX);
        ASSERT_GE(wide, -FLT_MAX);
        ASSERT_LE(wide, FLT_MAX);
    }
}

TEST_F(RandomTest, EmptyRangesGiveMin) {
    random.seed(3);
    EXPECT_EQ(random.range(5, 5), 5);
    EXPECT_EQ(random.range(5, 2), 5);
    EXPECT_EQ(random.range(1.5f, 1.5f), 1.5f);
    EXPECT_EQ(random.range(2.0f, 1.0f), 2.0f);
}

TEST_F(RandomTest, ScriptedDrawsComeFirstThenTheGeneratorCarriesOn) {
    random.seed(7);
    // Kept for the last check; seeding again below rewinds the generator to this same draw.
    const int firstUnscripted = random.range(0, 1000);
    random.seed(7);

    random.script({2, 2.99, 7.9, -3, 3, 0.5, 0.25, 9, 1e300});
    EXPECT_EQ(random.scriptedLeft(), 9u);
    EXPECT_EQ(random.range(0, 5), 2);
    EXPECT_EQ(random.range(0, 5), 2);  // floor
    EXPECT_EQ(random.range(0, 5), 4);  // clamped below max
    EXPECT_EQ(random.range(0, 5), 0);  // clamped to min
    EXPECT_EQ(random.range(4, 4), 4);  // an empty range still takes its draw
    EXPECT_EQ(random.range(0.0f, 1.0f), 0.5f);
    EXPECT_EQ(random.value(), 0.25f);
    EXPECT_EQ(random.range(10.0f, 20.0f), 9.0f);  // floats as given
    EXPECT_EQ(random.value(), FLT_MAX);           // pinned to what a float holds
    EXPECT_EQ(random.scriptedLeft(), 0u);

    // The script took nothing from the generator.
    EXPECT_EQ(random.range(0, 1000), firstUnscripted);
}

TEST_F(RandomTest, ANewScriptReplacesTheOldOne) {
    random.script({1, 2, 3});
    // Were the scripts queued, the draw would give 1 and leave three.
    random.script({4});
    EXPECT_EQ(random.range(0, 10), 4);
    EXPECT_EQ(random.scriptedLeft(), 0u);
}

}  // namespace
}  // namespace engine
