#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../core/game_test_fixture.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/storage/player_prefs.hpp"
#include "engine/storage/save_file_store.hpp"
#include "engine/time/time.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/audio/game_manager.hpp"
#include "game/audio/music_script.hpp"
#include "game/core/const.hpp"
#include "game/core/map_manager.hpp"
#include "game/level/level_popups.hpp"
#include "game/level/main_script.hpp"
#include "game/level/panel_menu.hpp"
#include "game/popups/dialog_confirm_control.hpp"
#include "game/popups/dialog_rate.hpp"

namespace game::test {
namespace {

using engine::PlayerPrefs;

// A level built on the shared interface canvas; `balloons` objects tagged "enemy".
std::string levelScene(int balloons = 1) {
    std::string s = R"({"objects": [
      {"name": "EventManager", "components": [{"type": "EventManager"}]},
      {"name": "Localization", "components": [{"type": "Localization",
         "fields": {"languages": [{"asset": "lang/English"}]}}]},
      {"template": "level/UICanvas"},
      {"name": "caption", "components": [{"type": "Text"}]})";
    // The balloons are bare tagged objects without components. With none of them the level is won
    // in its first frame, so the default of one keeps it open.
    for (int i = 0; i < balloons; ++i)
        s += R"(, {"name": "balloon)" + std::to_string(i) + R"(", "tag": "enemy"})";
    return s + "]}";
}

// Two maps of ten levels and a coming-soon placeholder.
std::string catalogue(bool secondUnlocked) {
    // A map holds the levels above level_From up to and including level_To, so level 10 closes the
    // first map and 11 opens the second. The placeholder has no range and adds nothing to the
    // total of 20.
    return std::string(R"({"objects": [{"name": "MapManager", "components": [{"type": "MapManager",
      "fields": {"Maps": [{"id": 1, "level_From": 0, "level_To": 10, "isUnlock": true},
                          {"id": 2, "level_From": 10, "level_To": 20, "isUnlock": )") +
           (secondUnlocked ? "true" : "false") + R"(}, {"id": 3, "name": "Comming"}]}}]}]})";
}

class LevelEndTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        // One-object scenes to arrive in; a test that moves on to a scene not listed here has to
        // add it itself.
        for (const char* n : {"LevelMenu", "MainMenu", "test", "level6", "level11", "level21"})
            e.scenes().addScene(n, R"({"objects": [{"name": "arrived"}]})");
        LevelPopups::showDialogRating2(e.world()) = [this](auto) { ++ratePopups; };
        LevelPopups::showDialogApps(e.world()) = [this] { ++appsPopups; };
    }
    void TearDown() override {
        // The slots hold lambdas that capture this fixture, so they are emptied before the base
        // class takes its turn.
        LevelPopups::showDialogRating2(e.world()) = nullptr;
        LevelPopups::showDialogApps(e.world()) = nullptr;
        GameTest::TearDown();
    }
    // Loads the catalogue's main menu first (it stays), then level n; runs its start.
    void enterLevel(int n, int balloons = 1, std::optional<bool> secondUnlocked = std::nullopt) {
        if (secondUnlocked) load("MainMenu", catalogue(*secondUnlocked));
        load("level" + std::to_string(n), levelScene(balloons));
        // The controller starts in this frame and enters itself in GameData, so main can't be read
        // any earlier.
        e.frame();
        // This is a raw pointer into the scene just loaded. Any later load replaces that
        // controller, and the pointer has to be fetched again.
        main = GameData::getInstance(e.world()).main.as<MainScript>().get();
        // A fatal assertion returns from the function it stands in, which is why enterLevel has to
        // stay void.
        ASSERT_NE(main, nullptr);
    }
    engine::Text* caption() { return e.find("caption")->getComponent<engine::Text>(); }
    // Presses next and lets the background load finish.
    void next() {
        main->nextLevel(caption());
        e.runFrames(3);
    }
    std::string scene() { return e.scenes().activeSceneName(); }

    MainScript* main = nullptr;
    int ratePopups = 0;
    int appsPopups = 0;
};

TEST_F(LevelEndTest, SavingTheWinKeepsTheHighestLevelPassedBelowTheLast) {
    struct Case {
        int level, total, stored, expected;
    };
    // The fields are level, total, stored and expected. The stored number only rises, and the last
    // level never raises it: 5 over 0 gives 5, 5 over 9 stays 9, level 12 of 12 leaves the 3,
    // while 11 of 12 lifts it to 11.
    for (Case c : {Case{5, 160, 0, 5}, Case{5, 160, 9, 9}, Case{5, 160, 5, 5},
                   Case{160, 160, 100, 100}, Case{12, 12, 3, 3}, Case{11, 12, 3, 11}}) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " of " + std::to_string(c.total));
        GameData::totalLevel(e.world()) = c.total;
        e.world().prefs().setInt("levelPassed", c.stored);
        enterLevel(c.level);
        // Cleared by hand so that the true values checked below can come only from gameWin.
        MainScript::isPaused(e.world()) = MainScript::isWin(e.world()) = false;
        main->gameWin();
        EXPECT_EQ(e.world().prefs().getInt("levelPassed", -1), c.expected);
        EXPECT_TRUE(e.world().prefs().hasKey("levelScore_" + std::to_string(c.level)));
        EXPECT_EQ(e.world().prefs().getInt("levelScore_" + std::to_string(c.level), -1), 0);
        EXPECT_TRUE(MainScript::isPaused(e.world()));
        EXPECT_TRUE(MainScript::isWin(e.world()));
    }
}

TEST_F(LevelEndTest, TheWinIsSavedAfterOneSecondAndRatedWhenTheBoardLands) {
    enterLevel(5, /*balloons=*/0);
    ASSERT_TRUE(MainScript::isWin(e.world())) << "no balloon: won in the first frame";
    engine::GameObject* board = e.find("UICanvas/scorePanel/panelboard");
    ASSERT_NE(board, nullptr);
    // The waits add up to 0.9, 1.1, 2.1 and 2.3 seconds. The first two bracket the one-second
    // delay before the level is saved; the last two bracket the landing of the board, when the
    // stars are stored.
    e.runSeconds(0.9);
    EXPECT_FALSE(e.world().prefs().hasKey("levelPassed"));
    EXPECT_FALSE(e.find("UICanvas/effect"));
    e.runSeconds(0.2);
    EXPECT_EQ(e.world().prefs().getInt("levelPassed"), 5);
    EXPECT_TRUE(e.find("UICanvas/effect"));
    EXPECT_TRUE(e.find("scorePanel")->getComponent<engine::Image>()->enabled());
    auto* pm = board->getComponent<PanelMenu>();
    // For a win the panel's two buttons are next and retry.
    EXPECT_EQ(pm->btn0->name(), "btnNext");
    EXPECT_EQ(pm->btn1->name(), "btnRetry");
    e.runSeconds(1.0);
    EXPECT_FALSE(e.world().saveFiles().keyExists(Const::FILELEVEL, "level5"));
    e.runSeconds(0.2);
    EXPECT_EQ(e.world().saveFiles().loadInt(Const::FILELEVEL, "level5"), 3);
    EXPECT_EQ(board->transform().localPosition(), (engine::Vec3{0, 0, 0}));
    EXPECT_EQ(e.find("levelCompleteTitle")->transform().localPosition(), (engine::Vec3{0, 200, 0}));
    EXPECT_TRUE(e.find("UICanvas/scorePanel/panelboard/btnNext")) << "the buttons show";
    EXPECT_EQ(e.world().time().timeScale(), 1.0f);

    engine::GameObject* menu = e.find("UICanvas/scorePanel/panelboard/btnLevel");
    ASSERT_NE(menu, nullptr) << "the board's third button leads to the level menu";
    menu->getComponent<engine::Button>()->invokeClick();
    e.runFrames(3);
    EXPECT_EQ(scene(), "LevelMenu");
}

TEST_F(LevelEndTest, TheFailPanelPlaysTheFailClipAndTheWinAfterAFailIsNoWin) {
    // The boot object that effects play through; it stays across loads.
    musicScript::loaded(e.world()) = false;
    load("boot", R"({"objects":[{"name":"music","components":[{"type":"musicScript"}]}]})");
    e.runFrames(3);  // it starts and moves on to the (stand-in) main menu
    enterLevel(5, 1);
    e.runSeconds(3);  // the level music's turn at the one-clip gate passes
    auto failsHeard = [this] {
        size_t n = 0;
        // Counts the played clips whose name contains "fail". A count, unlike a yes or no, also
        // shows that the fail panel plays its clip once and not twice.
        for (const auto& r : e.system<engine::AudioSystem>()->log())
            n += r.clip.find("fail") != std::string::npos;
        return n;
    };
    // Type 0 is the pause panel and type 2 the fail panel; neither of these two calls may add a
    // fail clip.
    main->showMenu(0);
    main->showMenu(0);
    EXPECT_EQ(failsHeard(), 0u) << "the pause panel is silent";
    MainScript::isFail(e.world()) = true;
    main->showMenu(2);
    EXPECT_EQ(failsHeard(), 1u);

    main->gameWinUI();  // the last balloon's count comes in after the fall
    // Longer than the 2.3 seconds a full win sequence needs, so a missing entry below means that
    // it never ran, not that it is late.
    e.runSeconds(3);
    EXPECT_FALSE(MainScript::isWin(e.world()));
    EXPECT_FALSE(e.world().prefs().hasKey("levelPassed"));
    EXPECT_FALSE(e.world().saveFiles().keyExists(Const::FILELEVEL, "level5"));
    musicScript::loaded(e.world()) = false;
    EXPECT_NE(e.find("UICanvas/scorePanel/panelboard")->transform().localPosition(),
              (engine::Vec3{0, 0, 0}))
        << "the board stays out of sight";
}

TEST_F(LevelEndTest, OpeningThePanelDuringTheFirstSecondDropsTheWinSequence) {
    enterLevel(5, 0);
    // The panel opens while scaled time stands still. Three seconds at normal speed then outlast
    // the whole sequence, so the absent save shows that it was dropped and not merely delayed. The
    // win flag, set in the first frame, stays.
    e.world().time().setTimeScale(0);
    main->showMenu(0);
    e.world().time().setTimeScale(1);
    e.runSeconds(3);
    EXPECT_TRUE(MainScript::isWin(e.world()));
    EXPECT_FALSE(e.world().prefs().hasKey("levelPassed"));
}

TEST_F(LevelEndTest, WithoutABoardTheWinIsStillSaved) {
    // The scene has a controller but no board, panel, event bus or balloon. The 1.2 seconds reach
    // past the one-second delay before the save.
    load("level5",
         R"({"objects": [{"name": "UICanvas", "components": [{"type": "MainScript"}]}]})");
    e.runSeconds(1.2);
    EXPECT_TRUE(MainScript::isWin(e.world()));
    EXPECT_EQ(e.world().prefs().getInt("levelPassed"), 5);
}

TEST_F(LevelEndTest, NextLevelFollowsTheCatalogue) {
    // In llvvpp and countAfter, -1 stands for a key that was not written. That is expected without
    // a catalogue, for a level no map holds, and when a locked map sends the player to the level
    // menu.
    struct Case {
        const char* what;
        int level;
        std::optional<bool> secondUnlocked;  // nothing: no catalogue
        int countWin;                        // stored "COUNT_WIN", 0 for none
        int rated;
        const char* scene;
        int llvvpp, countAfter, rates;
        std::optional<bool> stored = std::nullopt;  // the second map's unlock in the map save file
    };
    // With no stored counter one advance leaves 2, as if it had stood at 1. A stored 29 or 58
    // still goes up by one, to 30 or 59, but opens the rating popup and keeps the player in level
    // 5, unless "RRRR" says the game was rated.
    const Case cases[] = {
        {"no catalogue", 5, std::nullopt, 0, 0, "level6", -1, -1, 0},
        {"inside a map", 5, false, 0, 0, "level6", 5, 2, 0},
        {"end of a map, next locked", 10, false, 0, 0, "LevelMenu", -1, -1, 0},
        {"end of a map, next open", 10, true, 0, 0, "level11", 10, 2, 0},
        {"the 29th advance asks for a rating", 5, false, 29, 0, "level5", 5, 30, 1},
        {"the 58th too", 5, false, 58, 0, "level5", 5, 59, 1},
        {"not once rated", 5, false, 29, 1, "level6", 5, 30, 0},
        {"a level no map holds", 21, false, 0, 0, "level22", -1, -1, 0},
        // Bought in an earlier run, with no level menu opened in this one.
        {"end of a map, next bought and stored", 10, false, 0, 0, "level11", 10, 2, 0, true},
        {"end of a map, stored as locked", 10, true, 0, 0, "LevelMenu", -1, -1, 0, false},
    };
    e.scenes().addScene("level22", R"({"objects": [{"name": "arrived"}]})");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Only the preferences are wiped between cases. The unlock in the map save file stays, so
        // the two cases that write it must remain at the end of the table.
        e.world().prefs().deleteAll();
        if (c.countWin) e.world().prefs().setInt("COUNT_WIN", c.countWin);
        if (c.rated) e.world().prefs().setInt("RRRR", c.rated);
        if (c.stored) e.world().saveFiles().saveBool(Const::FILEMAP, "2unlock", *c.stored);
        // The map manager survives level loads, so it is loaded once and its unlock flag is then
        // set directly. For the same reason the case without a catalogue has to come first.
        if (c.secondUnlocked && !MapManager::instance(e.world()))
            load("MainMenu", catalogue(false));
        if (c.secondUnlocked) MapManager::instance(e.world())->Maps[1].isUnlock = *c.secondUnlocked;
        enterLevel(c.level);
        ratePopups = 0;
        main->nextLevel(caption());
        // Checked only where the press leads to another scene, since a rating popup keeps the
        // player in the level. The text is read before the frames below replace the scene that
        // holds the caption.
        if (c.rates == 0) {
            EXPECT_EQ(caption()->text, "Loading");
        }
        e.runFrames(3);
        EXPECT_EQ(scene(), c.scene);
        EXPECT_EQ(e.world().prefs().getInt("llvvpp", -1), c.llvvpp);
        EXPECT_EQ(e.world().prefs().getInt("COUNT_WIN", -1), c.countAfter);
        EXPECT_EQ(ratePopups, c.rates);
    }
}

TEST_F(LevelEndTest, ASecondPressAfterTheRatePopupAdvances) {
    e.world().prefs().setInt("COUNT_WIN", 29);
    enterLevel(5, 1, false);
    main->nextLevel(caption());
    EXPECT_EQ(ratePopups, 1);
    // The first press took the counter from 29 to 30 and asked for a rating; this one takes it to
    // 31, which asks for nothing and moves on.
    next();
    EXPECT_EQ(scene(), "level6");
    EXPECT_EQ(e.world().prefs().getInt("COUNT_WIN"), 31);
    EXPECT_EQ(GameData::getInstance(e.world()).cLevel, 6);
}

TEST_F(LevelEndTest, AnEmptyRateSlotOpensTheRatePopupAndThePlayerStays) {
    // With the counting stub removed, the press has to create the real dialog, which is then
    // looked up by its type.
    LevelPopups::showDialogRating2(e.world()) = nullptr;
    e.world().prefs().setInt("COUNT_WIN", 29);
    enterLevel(5, 1, false);
    next();
    EXPECT_NE(e.findObjectOfType<DialogRate>(), nullptr);
    EXPECT_EQ(scene(), "level5");
}

TEST_F(LevelEndTest, AfterTheLastLevelTheEndPopupOffersMoreGamesOrTheLevelMenu) {
    // The second map is open and ends at 20, so this is the last level of the game and there is no
    // next one to load.
    enterLevel(20, 1, true);
    ASSERT_EQ(GameData::totalLevel(e.world()), 20) << "from the catalogue";
    main->nextLevel(caption());
    e.frame();
    engine::GameObject* popup = e.find("UICanvas/DialogConfirm(Clone)");
    ASSERT_NE(popup, nullptr);
    auto texts = popup->getComponentsInChildren<engine::Text>();
    bool titled = false;
    for (auto* t : texts) titled = titled || t->text == "New Levels coming";
    EXPECT_TRUE(titled);
    // The end popup comes instead of an advance, so neither the passed level nor the win counter
    // is written.
    EXPECT_FALSE(e.world().prefs().hasKey("llvvpp"));
    EXPECT_FALSE(e.world().prefs().hasKey("COUNT_WIN"));
    auto* control = popup->getComponent<DialogConfirmControl>();
    // Yes goes to the apps slot and leaves the player in the level; No, called below through the
    // listener itself, loads the level menu.
    control->onConfirmPostYes();
    EXPECT_EQ(appsPopups, 1);
    EXPECT_EQ(scene(), "level20");
    MainScript::ListenerDialogEndLevel(e.world()).OnNo();
    e.frame();
    EXPECT_EQ(scene(), "LevelMenu");
}

TEST_F(LevelEndTest, RetryReloadsTheSameLevelOrTheTestScene) {
    enterLevel(12);
    // The scene name is the same before and after a retry, so only a new instance id proves that
    // the scene was loaded again.
    auto before = e.find("caption")->instanceId();
    main->gameReplay();
    e.frame();
    EXPECT_EQ(scene(), "level12");
    EXPECT_NE(e.find("caption")->instanceId(), before) << "a new copy of the scene";

    // A scene named like this one goes to "test" on a retry instead of reloading itself. The
    // controller is fetched from GameData again because this load replaced the one main points to.
    load("mytest3", levelScene());
    e.frame();
    GameData::getInstance(e.world()).main.as<MainScript>()->gameReplay();
    e.frame();
    EXPECT_EQ(scene(), "test");
}

TEST_F(LevelEndTest, TheWaysBackClearTheFlagsAndShowLoading) {
    for (bool title : {true, false}) {
        enterLevel(5);
        // Raised after the start, since starting a level clears them. Both ways back must lower
        // all three at once, so the flags and the caption are checked before any frame runs.
        MainScript::isPaused(e.world()) = MainScript::isWin(e.world()) =
            MainScript::isFail(e.world()) = true;
        if (title)
            main->backTitle(caption());
        else
            main->backMenu(caption());
        EXPECT_EQ(caption()->text, "Loading");
        EXPECT_FALSE(MainScript::isPaused(e.world()) || MainScript::isWin(e.world()) ||
                     MainScript::isFail(e.world()));
        e.runFrames(3);
        EXPECT_EQ(scene(), title ? "MainMenu" : "LevelMenu");
    }
}

}  // namespace
}  // namespace game::test
