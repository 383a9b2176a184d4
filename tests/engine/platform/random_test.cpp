/*
 * Checks the random source behind integer ranges, float ranges and unit values. Draws come from a
 * scripted queue while it has entries and from a seeded generator afterwards. Both are static
 * state: the fixture empties the queue around each test, and tests that depend on the generator
 * seed it themselves.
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
    void SetUp() override { Random::script({}); }
    void TearDown() override { Random::script({}); }
};

// Mixes the three kinds of draw so that one comparison covers them all. A double holds every int
// and float exactly, so equal vectors mean identical draws.
std::vector<double> mixedDraws() {
    std::vector<double> out;
    for (int i = 0; i < 20; ++i) {
        out.push_back(Random::range(0, 1000));
        out.push_back(Random::range(-2.0f, 2.0f));
        out.push_back(Random::value());
    }
    return out;
}

TEST_F(RandomTest, TheSameSeedGivesTheSameDraws) {
    Random::seed(42);
    const auto first = mixedDraws();
    Random::seed(42);
    EXPECT_EQ(mixedDraws(), first);
    Random::seed(43);
    EXPECT_NE(mixedDraws(), first);
}

TEST_F(RandomTest, IntegerRangesExcludeMaxAndReachEveryOtherValue) {
    Random::seed(1);
    struct Case {
        int min, max;
    } cases[] = {{0, 3}, {-5, -2}, {-1, 2}, {7, 8}};
    // Ranges below and across zero would expose rounding toward zero. With at most three possible
    // values, 2000 draws from a fixed seed reach each one, so the set size must equal max - min.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.min) + ".." + std::to_string(c.max));
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) {
            int v = Random::range(c.min, c.max);
            ASSERT_GE(v, c.min);
            ASSERT_LT(v, c.max);
            seen.insert(v);
        }
        EXPECT_EQ(seen.size(), static_cast<std::size_t>(c.max - c.min));
    }
    // The widest range neither overflows nor reaches max.
    for (int i = 0; i < 1000; ++i) ASSERT_LT(Random::range(INT_MIN, INT_MAX), INT_MAX);
}

TEST_F(RandomTest, FloatDrawsStayInsideTheirBounds) {
    Random::seed(2);
    for (int i = 0; i < 2000; ++i) {
        float v = Random::range(0.25f, 0.75f);
        ASSERT_GE(v, 0.25f);
        ASSERT_LE(v, 0.75f);
        float u = Random::value();
        ASSERT_GE(u, 0.0f);
        ASSERT_LE(u, 1.0f);
        // The width of this range is twice FLT_MAX, which a float cannot hold, so the draw must
        // not compute it in float.
        float wide = Random::range(-FLT_MAX, FLT_MAX);
        ASSERT_GE(wide, -FLT_MAX);
        ASSERT_LE(wide, FLT_MAX);
    }
}

TEST_F(RandomTest, EmptyRangesGiveMin) {
    Random::seed(3);
    EXPECT_EQ(Random::range(5, 5), 5);
    // A reversed range counts as empty and gives its first argument, not the smaller one.
    EXPECT_EQ(Random::range(5, 2), 5);
    EXPECT_EQ(Random::range(1.5f, 1.5f), 1.5f);
    EXPECT_EQ(Random::range(2.0f, 1.0f), 2.0f);
}

TEST_F(RandomTest, ScriptedDrawsComeFirstThenTheGeneratorCarriesOn) {
    Random::seed(7);
    const int firstUnscripted = Random::range(0, 1000);
    // Seeding again rewinds the generator, so its next draw must equal firstUnscripted if the
    // script leaves it alone.
    Random::seed(7);

    // Each call below takes one entry in order, whichever overload it uses. Integer draws floor
    // and then clamp: 7.9 becomes 7, then 4 for the range 0 to 5.
    Random::script({2, 2.99, 7.9, -3, 3, 0.5, 0.25, 9, 1e300});
    EXPECT_EQ(Random::scriptedLeft(), 9u);
    EXPECT_EQ(Random::range(0, 5), 2);
    EXPECT_EQ(Random::range(0, 5), 2);  // floor
    EXPECT_EQ(Random::range(0, 5), 4);  // clamped below max
    EXPECT_EQ(Random::range(0, 5), 0);  // clamped to min
    EXPECT_EQ(Random::range(4, 4), 4);  // an empty range still takes its draw
    EXPECT_EQ(Random::range(0.0f, 1.0f), 0.5f);
    EXPECT_EQ(Random::value(), 0.25f);
    EXPECT_EQ(Random::range(10.0f, 20.0f), 9.0f);  // floats as given
    EXPECT_EQ(Random::value(), FLT_MAX);           // pinned to what a float holds
    EXPECT_EQ(Random::scriptedLeft(), 0u);

    // The script took nothing from the generator.
    EXPECT_EQ(Random::range(0, 1000), firstUnscripted);
}

TEST_F(RandomTest, ANewScriptReplacesTheOldOne) {
    Random::script({1, 2, 3});
    Random::script({4});
    EXPECT_EQ(Random::range(0, 10), 4);
    EXPECT_EQ(Random::scriptedLeft(), 0u);
}

}  // namespace
}  // namespace engine
