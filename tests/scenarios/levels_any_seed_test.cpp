// A winning script wins whatever the run's seed: how a block breaks, where its pieces fall and
// what the other random draws give must not decide a level that the player has solved.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/level_checks.hpp"

namespace {

using level_checks::LevelRun;

std::vector<int> levelsToCheck() {
    std::vector<int> levels;
    // Level 28's rocket starts its marker cycle at a random marker, and the player times the
    // switch by the marker shown: its script is timed for the tests' seed.
    for (int n = 1; n <= 60; ++n)
        if (n != 28) levels.push_back(n);
    return levels;
}

class AnySeed : public ::testing::TestWithParam<int> {};

TEST_P(AnySeed, TheWinScriptWinsWithOtherSeeds) {
    for (unsigned seed : {3u, 11u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        // 45 s: level 54's slow motion stretches its win past 30 s of level time.
        LevelRun r = level_checks::expectWinScriptWins(GetParam(), 45, nullptr, seed);
        ASSERT_TRUE(r.loaded);
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, AnySeed, ::testing::ValuesIn(levelsToCheck()),
                         [](const auto& info) { return "level" + std::to_string(info.param); });

}  // namespace
