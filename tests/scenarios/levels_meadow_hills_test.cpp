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
    std::vector<std::string> mustAct;  // keys of LevelRun::acted that must be at least 1
};

std::ostream& operator<<(std::ostream& os, const LevelRow& r) {
    return os << "level" << r.level;
}

const LevelRow kRows[] = {
    {1, 8, {"balloonPopped"}},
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
