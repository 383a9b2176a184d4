#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/level_checks.hpp"

namespace {

using level_checks::LevelRun;

// One row per level of the first two maps: how long its win script needs, and what must have
// acted by then for the win to count as the level's own.
struct LevelRow {
    int level;
    double seconds;
    std::vector<std::string> mustAct;     // keys of LevelRun::acted that must be at least 1
    std::vector<std::string> mustNotAct;  // and keys that must stay at 0
};

std::ostream& operator<<(std::ostream& os, const LevelRow& r) {
    return os << "level" << r.level;
}

const LevelRow kRows[] = {
    {1, 8, {"balloonPopped"}, {}},
    {2, 8, {"balloonPopped"}, {}},
    {3, 10, {"balloonPopped"}, {}},                          // the swaying balloon
    {4, 10, {"balloonPopped"}, {}},                          // lobbed over the wall
    {5, 11, {"blockDamaged", "blockBroken", "pieces"}, {}},  // the cracked glass lid
    {6, 14, {"balloonPopped"}, {"sheepDied"}},               // over the sheep
    {7, 11, {"balloonPopped"}, {}},                          // through the window
    {8, 8, {"hingeReleased", "blockBroken", "pieces"}, {}},  // the dropped stone
    {9, 12, {"hingeReleased", "blockBroken", "balloonPopped"}, {"sheepDied"}},
    {11, 10, {"bombExploded", "bombInView", "balloonPopped"}, {}},    // lit from above
    {12, 15, {"homingExploded", "bombInView", "balloonPopped"}, {}},  // stopped over the pit
};

class MeadowHills : public ::testing::TestWithParam<LevelRow> {};

TEST_P(MeadowHills, TheWinScriptWinsAndTheLevelsDevicesAct) {
    const LevelRow& row = GetParam();
    std::string script = level_checks::winScript(row.level);
    ASSERT_FALSE(script.empty()) << "no win script";
    LevelRun r = level_checks::play(row.level, script, row.seconds);
    ASSERT_TRUE(r.loaded);
    EXPECT_EQ(r.loadErrors, 0);
    ASSERT_TRUE(r.scriptOk);
    EXPECT_TRUE(r.won()) << r.describe();
    for (const std::string& what : row.mustAct)
        EXPECT_GE(r.count(what), 1) << what << ": " << r.describe();
    for (const std::string& what : row.mustNotAct)
        EXPECT_EQ(r.count(what), 0) << what << ": " << r.describe();
}

TEST_P(MeadowHills, StraightTapsAtTheBalloonsDoNotWinFromTheFourthLevelOn) {
    if (GetParam().level < 4) GTEST_SKIP() << "the first levels teach the straight shot";
    level_checks::expectStraightTapsDoNotWin(GetParam().level);
}

TEST_P(MeadowHills, WithNoInputTheLevelKeepsPlaying) {
    level_checks::expectIdleKeepsPlaying(GetParam().level);
}

TEST_P(MeadowHills, EveryObjectIsOnScreenAndClearOfTheTopBar) {
    level_checks::expectOnScreen(GetParam().level);
}

INSTANTIATE_TEST_SUITE_P(Levels, MeadowHills, ::testing::ValuesIn(kRows), [](const auto& info) {
    return "level" + std::to_string(info.param.level);
});

// The straight-tap script aims as a player would: on the first level, with nothing in the way,
// it wins.
TEST(StraightTaps, WinTheFirstLevel) {
    LevelRun r = level_checks::play(1, level_checks::straightTapScript(1), 10);
    EXPECT_TRUE(r.won()) << r.describe();
    EXPECT_EQ(r.count("balloonPopped"), r.balloonsAtStart);
}

}  // namespace
