/*
 * Runs each listed level from its touch script to the end of a fixed time and checks how it ended.
 * A case loads the level in an Engine of its own, hands the script to the input and steps frames.
 * It then checks the device that level is about, and last the win flag, the fail flag and the
 * enemies left. The win and fail flags are statics that outlive an Engine, so the fixture resets
 * shared state before a case starts.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/debug_log.hpp"
#include "engine/engine.hpp"
#include "engine/input/input.hpp"
#include "engine/input/touch_script.hpp"
#include "engine/physics/box_collider2d.hpp"
#include "engine/render/camera.hpp"
#include "engine/time/time.hpp"
#include "game/audio/audio_manager.hpp"
#include "game/core/game_data.hpp"
#include "game/hazards/switch_hammer.hpp"
#include "game/hazards/switch_hinge.hpp"
#include "game/hazards/switch_rocket.hpp"
#include "game/hazards/switch_saw.hpp"
#include "game/hero/hero_bower.hpp"
#include "game/level/camera_zoom.hpp"
#include "game/level/main_script.hpp"

namespace {

struct LevelCase {
    int level;
    double seconds;  // enough for the script and the win sequence
};

class TrapLevels : public ::testing::TestWithParam<LevelCase> {
  protected:
    void SetUp() override {
        game::GameData::reset();
        game::MainScript::resetStatics();
        game::AudioManager::instance.reset();
        game::CameraZoom::instane.reset();
        engine::DebugLog::startCapture();
    }
    // Googletest also runs this after a failed ASSERT has left the test body early, so the log
    // capture still ends.
    void TearDown() override {
        engine::DebugLog::stopCapture();
        game::MainScript::resetStatics();
    }
};

// Each demo level is won by its own touch script, with nothing failing on the way.
TEST_P(TrapLevels, TheWinScriptWinsTheLevel) {
    const std::string name = "level" + std::to_string(GetParam().level);
    engine::Engine e;
    ASSERT_TRUE(e.scenes().loadNow(name));
    ASSERT_EQ(e.scenes().lastLoadErrors(), 0);
    engine::TouchScript script =
        engine::TouchScript::load(std::string(CONTENT_DIR) + "/input/" + name + "_win.txt");
    ASSERT_TRUE(script.ok());
    ASSERT_TRUE(engine::Input::current()->play(script));
    e.runFrames(2);
    // Without this, the check at the end that no enemy is left would also pass on a level that
    // never had one.
    ASSERT_FALSE(e.findGameObjectsWithTag("enemy").empty());
    // What each level shows has happened by the time it is won.
    bool starTaken = false, lightBroken = false;
    // 60 frames per second of level time: 9 seconds give 540 frames. The loop does not stop at the
    // win, so the checks see the state after the whole run.
    for (int i = 0; i < static_cast<int>(GetParam().seconds * 60); ++i) {
        e.frame();
        // Once a lookup finds nothing, the flag stays true. A level with no such object sets it on
        // the first frame, so only the cases for 46 and 41 read these flags.
        starTaken = starTaken || !e.find("star");
        lightBroken = lightBroken || !e.find("streetLight");
    }
    auto lever = [&]() -> engine::GameObject* { return e.find("switch"); };
    switch (GetParam().level) {
        case 21:
            EXPECT_FALSE(lever()->getComponent<game::SwitchHammer>()->isOn);
            break;
        case 22:
            EXPECT_FALSE(lever()->getComponent<game::SwitchHinge>()->isOn);
            break;
        case 23:
            EXPECT_FALSE(lever()->getComponent<game::SwitchRocket>()->isOn);
            break;
        case 24:
            EXPECT_FALSE(lever()->getComponent<game::SwitchSaw>()->isOn);
            break;
        case 41:
            EXPECT_TRUE(lightBroken);
            break;
        case 42:
            EXPECT_FALSE(e.find("lock")->getComponent<engine::BoxCollider2D>()->enabled());
            break;
        case 46:
            EXPECT_TRUE(starTaken);
            break;
        case 47:
            EXPECT_TRUE(e.find("hero")->getComponent<game::Hero_Bower>()->enabled());
            break;
        case 48:
            EXPECT_GT(e.find("gameCamera")->getComponent<engine::Camera>()->orthographicSize, 2.9f);
            break;
        // Levels 25 to 27 and 43 to 45 land here and get only the common checks below.
        default:
            break;
    }
    EXPECT_TRUE(game::MainScript::isWin) << name;
    EXPECT_FALSE(game::MainScript::isFail) << name;
    EXPECT_TRUE(e.findGameObjectsWithTag("enemy").empty()) << name;
}

INSTANTIATE_TEST_SUITE_P(Demo, TrapLevels,
                         ::testing::Values(LevelCase{21, 9}, LevelCase{22, 9}, LevelCase{23, 9},
                                           LevelCase{24, 9}, LevelCase{25, 9}, LevelCase{26, 9},
                                           LevelCase{27, 9}, LevelCase{41, 9}, LevelCase{42, 11},
                                           LevelCase{43, 9}, LevelCase{44, 10}, LevelCase{45, 9},
                                           LevelCase{46, 9}, LevelCase{47, 15}, LevelCase{48, 25}),
                         [](const auto& info) {
                             // Googletest needs unique test names, so a level can be listed only
                             // once.
                             return "level" + std::to_string(info.param.level);
                         });

}  // namespace
