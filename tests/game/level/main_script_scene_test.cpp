/*
 * Loads the real first level in two ways: inside the test through the fixture, and by starting the
 * app without a window and reading what it prints. Both look for the log line that counts two
 * balloons.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include "../core/game_test_fixture.hpp"
#include "engine/core/debug_log.hpp"
#include "engine/engine.hpp"
#include "game/level/main_script.hpp"

namespace game::test {
namespace {

class LevelSceneTest : public GameTest {};

TEST_F(LevelSceneTest, TheFirstLevelLoadsCleanAndCountsItsBalloons) {
    ASSERT_TRUE(e.scenes().loadNow("level1"));
    EXPECT_EQ(e.scenes().lastLoadErrors(), 0);
    e.runFrames(3);
    auto* ms = e.find("UICanvas")->getComponent<MainScript>();
    ASSERT_NE(ms, nullptr);
    EXPECT_EQ(ms->totalBalloon, 2);
    EXPECT_EQ(GameData::getInstance(e.world()).cLevel, 1);
    EXPECT_FALSE(MainScript::isWin(e.world()));
    EXPECT_TRUE(e.world().log().contains("ballon total : 2"));
}

TEST_F(LevelSceneTest, TheAppRunsTheFirstLevelHeadlessAndEndsCleanly) {
    std::string pattern = (std::filesystem::temp_directory_path() / "bb-level1-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's in this very string, so the path may be copied
    // only afterwards.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    std::filesystem::path data = pattern;
    // Error output is merged into the pipe, so a message from either stream ends up in the text
    // checked below.
    std::string cmd = std::string(APP_PATH) + " --headless --scene level1 --frames 90 --data-dir " +
                      data.string() + " 2>&1";
    FILE* pipe = ::popen(cmd.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    std::array<char, 512> buf{};
    while (std::fgets(buf.data(), buf.size(), pipe)) out += buf.data();
    // pclose waits for the app to end; 0 means a normal exit with code 0. The directory is removed
    // before the checks, so it goes even when they fail.
    int status = ::pclose(pipe);
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find("ballon total : 2"), std::string::npos) << out;
    EXPECT_EQ(out.find("scene data error"), std::string::npos) << out;
}

}  // namespace
}  // namespace game::test
