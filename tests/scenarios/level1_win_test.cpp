/*
 * Plays level1 with a recorded touch script, once inside the test process and once through the
 * built app, and expects a win with two arrows both times. A run without touches is the control:
 * it shows that the win comes from the script and not from the level running by itself. The
 * in-process test reads the game's state directly, while the app is judged by its exit status and
 * printed output.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <regex>
#include <string>

#include "engine/core/debug_log.hpp"
#include "engine/engine.hpp"
#include "engine/input/input.hpp"
#include "engine/input/touch_script.hpp"
#include "game/core/game_data.hpp"
#include "game/level/main_script.hpp"

namespace {

const std::string kScript = std::string(CONTENT_DIR) + "/input/level1_win.txt";

class Level1Scenario : public ::testing::Test {};

TEST_F(Level1Scenario, TheWinScriptWinsWithTwoArrows) {
    engine::Engine e;
    e.world().log().startCapture();
    ASSERT_TRUE(e.scenes().loadNow("level1"));
    ASSERT_EQ(e.scenes().lastLoadErrors(), 0);
    engine::TouchScript script = engine::TouchScript::load(kScript);
    ASSERT_TRUE(script.ok());
    ASSERT_TRUE(e.system<engine::Input>()->play(script));
    // The balloon count and arrow budget are read after these two frames, while both balloons are
    // still there; the checks after the run compare against them.
    e.runFrames(2);
    game::MainScript* main =
        game::GameData::getInstance(e.world()).main.as<game::MainScript>().get();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->totalBalloon, 2);
    int budget = game::GameData::getInstance(e.world()).nAnmu;
    ASSERT_GE(budget, 2);

    e.runSeconds(7);
    EXPECT_TRUE(game::MainScript::isWin(e.world()));
    EXPECT_FALSE(game::MainScript::isFail(e.world()));
    EXPECT_EQ(main->totalBalloon, 0);
    EXPECT_TRUE(e.findGameObjectsWithTag("enemy").empty());
    // The difference is checked rather than a fixed remainder: a budget of six must end at four.
    EXPECT_EQ(game::GameData::getInstance(e.world()).nAnmu, budget - 2);
}

TEST_F(Level1Scenario, WithoutTouchesTheLevelIsNeitherWonNorLost) {
    engine::Engine e;
    e.world().log().startCapture();
    ASSERT_TRUE(e.scenes().loadNow("level1"));
    e.runSeconds(7);
    EXPECT_FALSE(game::MainScript::isWin(e.world()));
    EXPECT_FALSE(game::MainScript::isFail(e.world()));  // the balloons are tied down
    EXPECT_EQ(e.findGameObjectsWithTag("enemy").size(), 2u);
}

TEST_F(Level1Scenario, TheAppWinsTheLevelHeadless) {
    // mkdtemp replaces the six X's in place, so it needs a writable buffer, and afterwards the
    // string holds the real folder's path.
    std::string pattern = (std::filesystem::temp_directory_path() / "bb-win-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    // popen reads standard output alone; "2>&1" adds the error stream so that failure messages
    // show it too.
    std::string cmd = std::string(APP_PATH) + " --headless --scene level1 --seconds 7 --input " +
                      kScript + " --data-dir " + pattern + " 2>&1";
    // The owner closes the pipe if the test leaves early.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(cmd.c_str(), "r"), pclose);
    ASSERT_NE(pipe, nullptr);
    std::string out;
    std::array<char, 4096> buf;
    while (size_t n = fread(buf.data(), 1, buf.size(), pipe.get())) out.append(buf.data(), n);
    // Released first so that the pipe is closed once, here, where the exit status is wanted.
    int status = pclose(pipe.release());
    std::error_code ec;
    // Removed before the checks, so a failed one leaves no folder behind; the error code keeps a
    // failed removal from throwing.
    std::filesystem::remove_all(pattern, ec);
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find("ballon killed : 0"), std::string::npos) << out;
    // The last line: the level, its stars (two arrows of six leave four) and the win's time.
    std::smatch m;
    ASSERT_TRUE(
        std::regex_search(out, m, std::regex(R"(level 1: won, 3 stars, at (\d+\.\d{3}) s\n)")))
        << out;
    // The captured time must lie inside the 7 seconds the app was told to run.
    EXPECT_GT(std::stod(m[1]), 1.0);
    EXPECT_LT(std::stod(m[1]), 7.0);
}

}  // namespace
