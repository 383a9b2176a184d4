/*
 * Checks that a single GameState::reset() restores the state that the game shares through statics.
 * The first test changes a table of statics, resets once and compares each with its start value.
 * The second registers a scene singleton and expects the same call to forget it.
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

// Each static, reached by the name game code uses, is changed and then read after one reset.
TEST_F(GameStateTest, OneResetPutsEveryStaticBackByTheNamesTheGameUses) {
    struct Case {
        // Printed when the check fails, because the shared loop at the end cannot otherwise tell
        // which static kept its changed value.
        const char* name;
        std::function<void()> change;
        std::function<bool()> isAtStart;
    };
    // Not every start value is false or zero: totalLevel must go from 12 back to 160 and
    // lastWindow from "game" to "startSplash".
    std::vector<Case> cases = {
        {"MainScript::isPaused", [] { MainScript::isPaused = true; },
         [] { return !MainScript::isPaused; }},
        {"MainScript::isWin", [] { MainScript::isWin = true; }, [] { return !MainScript::isWin; }},
        {"MainScript::isFail", [] { MainScript::isFail = true; },
         [] { return !MainScript::isFail; }},
        {"Sevice::isDialogRateShow", [] { Sevice::isDialogRateShow = true; },
         [] { return !Sevice::isDialogRateShow; }},
        {"CommonLib_ToastandDialog::isShowingDialogConfirm",
         [] { CommonLib_ToastandDialog::isShowingDialogConfirm = true; },
         [] { return !CommonLib_ToastandDialog::isShowingDialogConfirm; }},
        {"musicScript::loaded", [] { musicScript::loaded = true; },
         [] { return !musicScript::loaded; }},
        {"GameData::totalLevel", [] { GameData::totalLevel = 12; },
         [] { return GameData::totalLevel == 160; }},
        {"GameData::lastWindow", [] { GameData::lastWindow = "game"; },
         [] { return GameData::lastWindow == "startSplash"; }},
        {"GameData instance", [] { GameData::getInstance().cLevel = 7; },
         [] { return GameData::getInstance().cLevel == 0; }},
        {"LevelPopups::showDialogApps", [] { LevelPopups::showDialogApps = [] {}; },
         [] { return !LevelPopups::showDialogApps; }},
    };
    // Every row is changed before the reset and checked after it, so the test shows that one call
    // covers the whole table.
    for (const Case& c : cases) c.change();
    GameState::reset();
    for (const Case& c : cases) EXPECT_TRUE(c.isAtStart()) << c.name;
}

TEST_F(GameStateTest, ASceneSingletonIsForgottenByTheReset) {
    load("loc", R"({"objects":[{"name":"L","components":[{"type":"Localization"}]}]})");
    // Guards against a pass for the wrong reason, since the last check would also hold if loading
    // had never registered the component.
    ASSERT_TRUE(Localization::IsInstance());
    GameState::reset();
    EXPECT_FALSE(Localization::IsInstance());
}

}  // namespace
}  // namespace game
