#include <gtest/gtest.h>

#include <string>

#include "engine/core/debug_log.hpp"
#include "engine/engine.hpp"
#include "engine/input/input.hpp"
#include "engine/input/touch_script.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "engine/platform/random.hpp"
#include "game/core/game_data.hpp"
#include "game/core/game_state.hpp"
#include "game/level/main_script.hpp"

namespace {

class HazardLevels : public ::testing::TestWithParam<int> {
  protected:
    void SetUp() override {
        game::GameState::reset();
        engine::DebugLog::startCapture();
    }
    void TearDown() override {
        engine::DebugLog::stopCapture();
        game::GameState::reset();
    }
};

TEST_P(HazardLevels, ItsTouchScriptWinsIt) {
    int n = GetParam();
    engine::Engine e;
    e.world().service<engine::Random>().seed(20);
    std::string name = "level" + std::to_string(n);
    ASSERT_TRUE(e.scenes().loadNow(name));
    ASSERT_EQ(e.scenes().lastLoadErrors(), 0);
    engine::TouchScript script =
        engine::TouchScript::load(std::string(CONTENT_DIR) + "/input/" + name + "_win.txt");
    ASSERT_TRUE(script.ok());
    ASSERT_TRUE(e.system<engine::Input>()->play(script));
    e.runSeconds(16);
    EXPECT_TRUE(game::MainScript::isWin);
    EXPECT_FALSE(game::MainScript::isFail);
}

INSTANTIATE_TEST_SUITE_P(Levels, HazardLevels, ::testing::Values(16, 19));

// The heaviest scene of blasts the content holds (the physics benchmark steps it); no map lists it.
TEST(BlastWall, ItsBlastsBreakTheWallIntoMoreThan150Bodies) {
    game::GameState::reset();
    engine::Engine e;
    e.world().service<engine::Random>().seed(20);
    ASSERT_TRUE(e.scenes().loadNow("BlastWall"));
    e.runSeconds(5);
    int bodies = 0;
    for (auto* rb : e.findObjectsOfType<engine::Rigidbody2D>()) bodies += rb != nullptr;
    EXPECT_GE(bodies, 150);
    EXPECT_GE(e.findGameObjectsWithTag("PieceSlice").size(), 120u);
    game::MainScript::resetStatics();
}

}  // namespace
