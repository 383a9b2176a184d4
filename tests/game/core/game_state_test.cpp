/*
 * Checks that the game's changeable state belongs to an engine's world and is not shared by the
 * process. A table pairs each piece of state with a function that changes it and one that tells
 * whether it has its start value. One test applies all the changes to the fixture's world, then
 * asks a second engine, the changed world, and the fixture's world after newRun. The other test
 * does the same for a singleton that a scene load registers.
 */
#include "game/core/game_state.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/audio/music_script.hpp"
#include "game/core/game_data.hpp"
#include "game/core/localization.hpp"
#include "game/core/sevice.hpp"
#include "game/level/level_popups.hpp"
#include "game/level/main_script.hpp"
#include "game/popups/common_lib_toastand_dialog.hpp"
#include "game/popups/modal_flag_system.hpp"
#include "game_test_fixture.hpp"

namespace game {
namespace {

class GameStateTest : public test::GameTest {};

// Each part of the game's state, reached by the name game code uses: changed in one world, it
// is at its start value in a new run and in a second engine running beside the first.
TEST_F(GameStateTest, EachWorldHasItsOwnGameStateFromTheStartValues) {
    struct Case {
        const char* name;
        // Both functions take the world as an argument, so one row can be run against the
        // fixture's world and against the second engine.
        std::function<void(engine::World&)> change;
        std::function<bool(engine::World&)> isAtStart;
    };
    // New state that lives in the world is covered by adding a row. Its change must pick a value
    // other than the start value, as 12 against 160 for totalLevel, or the middle check below
    // fails.
    const std::vector<Case> cases = {
        {"MainScript::isPaused(e.world())", [](auto& w) { MainScript::isPaused(w) = true; },
         [](auto& w) { return !MainScript::isPaused(w); }},
        {"MainScript::isWin(e.world())", [](auto& w) { MainScript::isWin(w) = true; },
         [](auto& w) { return !MainScript::isWin(w); }},
        {"MainScript::isFail(e.world())", [](auto& w) { MainScript::isFail(w) = true; },
         [](auto& w) { return !MainScript::isFail(w); }},
        {"Sevice::isDialogRateShow(e.world())", [](auto& w) { Sevice::isDialogRateShow(w) = true; },
         [](auto& w) { return !Sevice::isDialogRateShow(w); }},
        {"CommonLib_ToastandDialog::isShowingDialogConfirm(e.world())",
         [](auto& w) { CommonLib_ToastandDialog::isShowingDialogConfirm(w) = true; },
         [](auto& w) { return !CommonLib_ToastandDialog::isShowingDialogConfirm(w); }},
        {"musicScript::loaded(e.world())", [](auto& w) { musicScript::loaded(w) = true; },
         [](auto& w) { return !musicScript::loaded(w); }},
        {"GameData::totalLevel(e.world())", [](auto& w) { GameData::totalLevel(w) = 12; },
         [](auto& w) { return GameData::totalLevel(w) == 160; }},
        {"GameData::lastWindow(e.world())", [](auto& w) { GameData::lastWindow(w) = "game"; },
         [](auto& w) { return GameData::lastWindow(w) == "startSplash"; }},
        {"GameData instance", [](auto& w) { GameData::getInstance(w).cLevel = 7; },
         [](auto& w) { return GameData::getInstance(w).cLevel == 0; }},
        {"LevelPopups::showDialogApps(e.world())",
         [](auto& w) { LevelPopups::showDialogApps(w) = [] {}; },
         [](auto& w) { return !LevelPopups::showDialogApps(w); }},
    };
    // Never changed itself, so a value that two worlds share would show up here as altered.
    engine::Engine beside;
    for (const Case& c : cases) c.change(e.world());
    // Checked only after all changes are made, so a change that spills over into another row's
    // state is noticed too.
    for (const Case& c : cases) EXPECT_TRUE(c.isAtStart(beside.world())) << c.name;
    // Proves that the changes took effect. Without it, a change that does nothing would pass the
    // other two checks.
    for (const Case& c : cases) EXPECT_FALSE(c.isAtStart(e.world())) << c.name;
    // The engine is rebuilt in the same optional, so e refers to the new one from here on.
    newRun();
    for (const Case& c : cases) EXPECT_TRUE(c.isAtStart(e.world())) << c.name;
}

TEST_F(GameStateTest, ASceneSingletonIsForgottenByANewRun) {
    load("loc", R"({"objects":[{"name":"L","components":[{"type":"Localization"}]}]})");
    // Without this the test would also pass if the scene had never registered the component.
    ASSERT_TRUE(Localization::IsInstance(e.world()));
    newRun();
    EXPECT_FALSE(Localization::IsInstance(e.world()));
}

}  // namespace
}  // namespace game
