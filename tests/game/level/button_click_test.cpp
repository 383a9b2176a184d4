/*
 * Checks that a click is acted on by the name of the clicked object, by running real Button clicks
 * through to ButtonClick in a loaded level. A table of cases prepares the level's state, clicks
 * one name and checks the panel, the paused, won and failed flags, the time scale and the active
 * scene. Flags and time scale change during the click, while scene changes need frames to run, so
 * the checks read the first before stepping and the second after. Separate tests cover hints, the
 * stored transparency, missing captions and the fade callbacks.
 */
#include "game/level/button_click.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "../core/game_test_fixture.hpp"
#include "engine/storage/player_prefs.hpp"
#include "engine/storage/save_file_store.hpp"
#include "engine/time/time.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "game/audio/game_manager.hpp"
#include "game/core/const.hpp"
#include "game/core/event_manager.hpp"
#include "game/level/level_popups.hpp"
#include "game/level/main_script.hpp"

namespace game::test {
namespace {

using engine::PlayerPrefs;
using engine::SaveFileStore;
using engine::Time;

// A level on the shared interface canvas with one balloon (so it is not won at once) and a
// spare button that each case renames.
std::string levelScene() {
    // The spare button's onClick is wired to its own ButtonClick, so renaming the object is enough
    // to give it another action. Its Text child serves as the caption.
    return R"({"objects": [
      {"name": "EventManager", "components": [{"type": "EventManager"}]},
      {"name": "Localization", "components": [{"type": "Localization",
         "fields": {"languages": [{"asset": "lang/English"}]}}]},
      {"template": "level/UICanvas"},
      {"name": "spare", "components": [{"type": "Button", "fields": {"onClick": [
          {"target": {"ref": "spare"}, "component": "ButtonClick", "op": "Clicked"}]}},
          {"type": "ButtonClick"}],
       "children": [{"name": "Text", "components": [{"type": "Text", "fields": {"text": "Go"}}]}]},
      {"name": "balloon", "tag": "enemy"}]})";
}

// The members are public because the case lambdas reach them through a ButtonClickTest&, and a
// derived test class could not use protected ones that way.
class ButtonClickTest : public GameTest {
  public:
    void SetUp() override {
        GameTest::SetUp();
        for (const char* n : {"LevelMenu", "MainMenu", "level6", "level19"})
            e.scenes().addScene(n, R"({"objects": [{"name": "arrived"}]})");
        // The popup opened when hints run out is made from this template; its copy is then found
        // under the name with "(Clone)" added.
        e.templates().addTemplate("Kelvarin/DialogRewand_Power",
                                  R"({"name": "DialogRewand_Power"})");
        // The hook belongs to the world, and the counter replaces whatever opening the apps popup
        // would do.
        LevelPopups::showDialogApps(e.world()) = [this] { ++appsPopups; };
    }
    void TearDown() override {
        // The hook captured this fixture, so it is cleared before the fixture is torn down.
        LevelPopups::showDialogApps(e.world()) = nullptr;
        GameTest::TearDown();
    }
    engine::Engine& engine() { return e; }
    // Loads a fresh level and runs one frame so its MainScript has registered itself in GameData
    // before main is read. Pointers from an earlier level are stale after this.
    void enter(const std::string& scene = "level5") {
        load(scene, levelScene());
        e.frame();
        main = GameData::getInstance(e.world()).main.as<MainScript>().get();
        ASSERT_NE(main, nullptr);
    }
    // Clicks the object at `path`, or the spare button renamed to `path`.
    void click(const std::string& path) {
        engine::GameObject* g = e.find(path);
        // A missing path falls back to the spare, which keeps its new name until the next load.
        // Clicking the same name again finds it directly, but a second new name in the same level
        // would find no spare left.
        if (!g) {
            g = e.find("spare");
            g->setName(path);
        }
        // Goes through the button's onClick list rather than calling Clicked directly, so the
        // scene's wiring is tested too.
        g->getComponent<engine::Button>()->invokeClick();
    }
    // Reads through main, so it needs enter() first; a bare load() does not set main.
    bool panelShown() { return main->menu->activeSelf(); }
    std::string panelButton(int i) {
        // The panel's first two children come before its buttons, so button 0 is child 2 and
        // button 1 is child 3.
        return e.find("UICanvas/panel")->transform().child(2 + i)->gameObject()->name();
    }
    std::string scene() { return e.scenes().activeSceneName(); }
    engine::Time& time() { return e.world().time(); }
    // True only when paused, won and failed all match, in that order.
    bool flags(bool p, bool w, bool f) {
        return MainScript::isPaused(e.world()) == p && MainScript::isWin(e.world()) == w &&
               MainScript::isFail(e.world()) == f;
    }

    MainScript* main = nullptr;
    // Not reset by enter(), so it adds up over all the cases of a test; only one case of the table
    // clicks buttonMore.
    int appsPopups = 0;
};

// The cases share one world. Each loads the level again, and the checks count on that load to
// clear flags: one case sets the win flag, and the next expects it to be false.
TEST_F(ButtonClickTest, EachButtonActsByItsName) {
    // before may be null when a fresh level is the state wanted; check runs right after the click,
    // with no frame in between.
    struct Case {
        const char* what;
        std::function<void(ButtonClickTest&)> before;
        const char* button;
        std::function<void(ButtonClickTest&)> check;
    };
    const Case cases[] = {
        {"pause during play", nullptr, "UICanvas/btnPause",
         [](auto& t) {
             // Pausing does four things at once: it shows the panel, sets only the paused flag,
             // stops time and names the first button for resuming.
             EXPECT_TRUE(t.panelShown());
             EXPECT_TRUE(t.flags(true, false, false));
             EXPECT_EQ(t.time().timeScale(), 0.0f);
             EXPECT_EQ(t.panelButton(0), "btnResume");
         }},
        {"pause after a win does nothing", [&](auto&) { MainScript::isWin(e.world()) = true; },
         "UICanvas/btnPause",
         [](auto& t) {
             // With the level won the click is ignored altogether, so time keeps running.
             EXPECT_FALSE(t.panelShown());
             EXPECT_EQ(t.time().timeScale(), 1.0f);
         }},
        {"pause with the panel up closes it and still stops time",
         [](auto& t) { t.click("UICanvas/btnPause"); }, "UICanvas/btnPause",
         [](auto& t) {
             // The second press hides the panel and clears the flag, yet the time scale stays 0.
             // Only btnResume, tested below, sets it back to 1.
             EXPECT_FALSE(t.panelShown());
             EXPECT_TRUE(t.flags(false, false, false));
             EXPECT_EQ(t.time().timeScale(), 0.0f);
         }},
        {"menu during play pauses", nullptr, "btnMenu",
         [&](auto& t) {
             EXPECT_TRUE(t.panelShown());
             EXPECT_TRUE(MainScript::isPaused(e.world()));
             EXPECT_EQ(t.time().timeScale(), 0.0f);
         }},
        {"menu after a fail keeps the panel with pause names",
         [&](auto& t) {
             // Puts up the panel as after a fail, so the click meets a panel that is already
             // shown.
             MainScript::isFail(e.world()) = true;
             t.main->showMenu(2);
         },
         "btnMenu",
         [&](auto& t) {
             EXPECT_TRUE(t.panelShown());
             // The panel's buttons are renamed in place, and since the name picks the action, this
             // also changes what they do.
             EXPECT_EQ(t.panelButton(0), "btnResume");
             EXPECT_EQ(t.panelButton(1), "btnRetry");
             // Time stops here without the paused flag, so a time scale of 0 does not prove the
             // level is paused.
             EXPECT_FALSE(MainScript::isPaused(e.world()));
             EXPECT_EQ(t.time().timeScale(), 0.0f);
         }},
        {"resume closes the pause panel", [](auto& t) { t.click("UICanvas/btnPause"); },
         "UICanvas/panel/btnResume",
         [&](auto& t) {
             EXPECT_FALSE(t.panelShown());
             EXPECT_FALSE(MainScript::isPaused(e.world()));
             // Unlike a second press of btnPause, resuming also restarts time.
             EXPECT_EQ(t.time().timeScale(), 1.0f);
         }},
        {"resume on the fail panel only restarts time",
         [&](auto& t) {
             // With the fail flag set, resume must leave the panel up and only change the time
             // scale.
             MainScript::isFail(e.world()) = MainScript::isPaused(e.world()) = true;
             t.main->showMenu(2);
             t.main->showMenu(0);
             // Stopped by hand after the menu calls, so the 1 seen afterwards can only come from
             // the click.
             t.time().setTimeScale(0);
         },
         "UICanvas/panel/btnResume",
         [](auto& t) {
             EXPECT_TRUE(t.panelShown());
             EXPECT_EQ(t.time().timeScale(), 1.0f);
         }},
        {"retry while paused reloads at full speed", [](auto& t) { t.click("UICanvas/btnPause"); },
         "UICanvas/panel/btnRetry",
         [](auto& t) {
             // Read before any frame runs: time is restored by the click itself, not by the
             // reload.
             EXPECT_EQ(t.time().timeScale(), 1.0f);
             // Taken while the old level is still loaded. The scene's name is level5 before and
             // after, so only a changed instance id proves the reload.
             auto old = t.engine().find("balloon")->instanceId();
             t.engine().frame();
             EXPECT_EQ(t.scene(), "level5");
             EXPECT_NE(t.engine().find("balloon")->instanceId(), old) << "a new copy of the level";
         }},
        {"next advances with Loading on its caption",
         [&](auto&) { MainScript::isWin(e.world()) = true; }, "btnNext",
         [](auto& t) {
             // The caption changes at once, before the next scene arrives. The template keyword is
             // needed because the type of t is not known until the generic lambda is instantiated.
             EXPECT_EQ(t.engine().find("btnNext/Text")->template getComponent<engine::Text>()->text,
                       "Loading");
             t.engine().runFrames(3);
             EXPECT_EQ(t.scene(), "level6");
         }},
        {"level menu",
         [&](auto& t) {
             // Time and the win flag are both set away from their defaults to show that the click
             // resets them before the scene changes.
             t.time().setTimeScale(0);
             MainScript::isWin(e.world()) = true;
         },
         "btnLevel",
         [](auto& t) {
             EXPECT_EQ(t.time().timeScale(), 1.0f);
             EXPECT_TRUE(t.flags(false, false, false));
             t.engine().runFrames(3);
             EXPECT_EQ(t.scene(), "LevelMenu");
         }},
        {"title",
         [&](auto& t) {
             t.time().setTimeScale(0);
             // The same reset as for the level menu, this time starting from a failed level.
             MainScript::isFail(e.world()) = true;
         },
         "btnTitle",
         [](auto& t) {
             EXPECT_EQ(t.time().timeScale(), 1.0f);
             EXPECT_TRUE(t.flags(false, false, false));
             t.engine().runFrames(3);
             EXPECT_EQ(t.scene(), "MainMenu");
         }},
        {"the pause panel's home button", [](auto& t) { t.click("UICanvas/btnPause"); },
         "UICanvas/panel/btnTitle",
         [](auto& t) {
             // The pause had stopped time, so leaving from the panel must restart it or the menu
             // would open frozen.
             EXPECT_EQ(t.time().timeScale(), 1.0f);
             t.engine().runFrames(3);
             EXPECT_EQ(t.scene(), "MainMenu");
         }},
        {"back to the menu leaves time and flags alone",
         [&](auto& t) {
             t.time().setTimeScale(0);
             MainScript::isPaused(e.world()) = true;
         },
         "btnBackMenu",
         [&](auto& t) {
             // The contrast to btnTitle: both lead to MainMenu, but this one touches neither the
             // time scale nor the paused flag.
             EXPECT_EQ(t.time().timeScale(), 0.0f);
             EXPECT_TRUE(MainScript::isPaused(e.world()));
             t.engine().runFrames(3);
             EXPECT_EQ(t.scene(), "MainMenu");
         }},
        {"return", [](auto& t) { t.time().setTimeScale(0); }, "buttonReturn",
         [](auto& t) {
             EXPECT_EQ(t.time().timeScale(), 1.0f);
             t.engine().runFrames(3);
             EXPECT_EQ(t.scene(), "MainMenu");
         }},
        {"panel button 2", [](auto& t) { t.time().setTimeScale(0); }, "panelbtn2",
         [](auto& t) {
             EXPECT_EQ(t.time().timeScale(), 1.0f);
             t.engine().runFrames(3);
             EXPECT_EQ(t.scene(), "MainMenu");
         }},
        {"more games", nullptr, "buttonMore", [](auto& t) { EXPECT_EQ(t.appsPopups, 1); }},
        {"forced next", nullptr, "btnForceNext",
         [](auto& t) {
             // One frame is enough here, while the btnNext case runs three.
             t.engine().frame();
             EXPECT_EQ(t.scene(), "level6");
         }},
        {"cancel", [&](auto&) { MainScript::isPaused(e.world()) = true; }, "btnCancel",
         [&](auto&) { EXPECT_FALSE(MainScript::isPaused(e.world())); }},
        {"a name nobody knows", nullptr, "btnSomething",
         [](auto& t) {
             // An unknown name falls through with no effect on flags, scene or time.
             EXPECT_TRUE(t.flags(false, false, false));
             EXPECT_EQ(t.scene(), "level5");
             EXPECT_EQ(t.time().timeScale(), 1.0f);
         }},
        {"names are matched with their case", nullptr, "btnpause",
         [](auto& t) { EXPECT_FALSE(t.panelShown()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        enter();
        // An earlier case may have left time stopped, as the second press of btnPause does, so
        // each starts from 1.
        e.world().time().setTimeScale(1);
        if (c.before) c.before(*this);
        click(c.button);
        c.check(*this);
    }
}

TEST_F(ButtonClickTest, TheHintButtonSpendsOneHintAndGoesAway) {
    // Saved before the level loads, so the level starts with two hints.
    e.world().saveFiles().saveInt(Const::FILECOMMON, Const::KEY_HH, 2);
    enter();
    // Held from before the click so that the same object can be checked once it is hidden.
    engine::GameObject* hint = e.find("UICanvas/btnHint");
    click("UICanvas/btnHint");
    EXPECT_EQ(e.world().saveFiles().loadInt(Const::FILECOMMON, Const::KEY_HH), 1);
    EXPECT_FALSE(hint->getComponent<engine::Button>()->interactable);
    // The button is disabled at once but hidden about 2 s later: still shown after 1.9 s, gone
    // after 2.1 s.
    e.runSeconds(1.9);
    EXPECT_TRUE(hint->activeSelf());
    e.runSeconds(0.2);
    EXPECT_FALSE(hint->activeSelf());
}

TEST_F(ButtonClickTest, WithNoHintsLeftThePowerPopupOpensExceptInTheFreeLevel) {
    e.world().saveFiles().saveInt(Const::FILECOMMON, Const::KEY_HH, 0);
    enter();
    click("UICanvas/btnHint");
    EXPECT_TRUE(e.find("UICanvas/DialogRewand_Power(Clone)"));
    // No hint was spent, so the button stays usable for another try.
    EXPECT_TRUE(e.find("UICanvas/btnHint")->getComponent<engine::Button>()->interactable);
    EXPECT_EQ(e.world().saveFiles().loadInt(Const::FILECOMMON, Const::KEY_HH), 0);

    // In level18 the hint works without stock: no popup opens, the button is disabled as after a
    // paid hint, and the count stays 0 instead of dropping to -1.
    enter("level18");
    click("UICanvas/btnHint");
    EXPECT_FALSE(e.find("UICanvas/DialogRewand_Power(Clone)"));
    EXPECT_FALSE(e.find("UICanvas/btnHint")->getComponent<engine::Button>()->interactable);
    EXPECT_EQ(e.world().saveFiles().loadInt(Const::FILECOMMON, Const::KEY_HH), 0);
}

TEST_F(ButtonClickTest, TheTransparencyButtonCycles) {
    enter();
    // With nothing stored the first click gives 0.2, then the values alternate. The default of -1
    // would expose a click that stored nothing.
    for (float expected : {0.2f, 0.5f, 0.2f, 0.5f}) {
        click("btnTrans");
        EXPECT_FLOAT_EQ(e.world().prefs().getFloat("buttonTran", -1), expected);
    }
    // Values outside the cycle are handled too: 1.0 leads to 0.5, and 0.7 below leads to 0.2.
    e.world().prefs().setFloat("buttonTran", 1.0f);
    click("btnTrans");
    EXPECT_FLOAT_EQ(e.world().prefs().getFloat("buttonTran"), 0.5f);
    e.world().prefs().setFloat("buttonTran", 0.7f);
    click("btnTrans");
    EXPECT_FLOAT_EQ(e.world().prefs().getFloat("buttonTran"), 0.2f);
}

TEST_F(ButtonClickTest, ForcedNextDoesNothingWithoutALevelNumber) {
    // The scene's name holds no number to add one to, so there is no next level and the scene must
    // stay.
    load("levelbonus", levelScene());
    e.frame();
    click("btnForceNext");
    e.frame();
    EXPECT_EQ(scene(), "levelbonus");
}

TEST_F(ButtonClickTest, AButtonWithoutACaptionStillLoads) {
    enter();
    engine::GameObject* spare = e.find("spare");
    // Removes the Text child; the frame after it lets the removal take effect before the click.
    e.destroy(spare->transform().child(0)->gameObject());
    e.frame();
    click("btnBackMenu");
    e.runFrames(3);
    EXPECT_EQ(scene(), "MainMenu");
}

TEST_F(ButtonClickTest, TheFadeCallbacksWorkTheMask) {
    // One object is both button and mask, and there is no level around it, so the callbacks must
    // work without a MainScript.
    load("level5", R"({"objects": [{"name": "b", "components": [{"type": "Image"},
        {"type": "ButtonClick", "fields": {"fadeMask": {"ref": "b"}}}]}]})");
    auto* bc = e.find("b")->getComponent<ButtonClick>();
    bc->OnUpdateTween(0.4f);
    // The tween value becomes the alpha of a black mask.
    EXPECT_EQ(bc->fadeMask->color, (engine::Color{0, 0, 0, 0.4f}));
    bc->fadeInOver("ignored");
    // The end of the fade switches the mask off whatever string is passed.
    EXPECT_FALSE(bc->fadeMask->enabled());
}

}  // namespace
}  // namespace game::test
