/*
 * Drives a PanelMenu and a winpanel in small JSON scenes and checks what they do to buttons,
 * titles and tutorial text. For the panel, open() loads what panelScene() builds under a chosen
 * scene name and keeps the component it finds; a test then sets the pause, win and fail flags of
 * the world and calls showMenuTitle() with a kind. Flags and panel both keep their state between
 * calls, so the order of calls within a test matters. One test loads the level/UICanvas template
 * in place of the small scene.
 */
#include "game/level/panel_menu.hpp"

#include <gtest/gtest.h>

#include <string>

#include "../core/game_test_fixture.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/level/main_script.hpp"
#include "game/level/winpanel.hpp"

namespace game::test {
namespace {

// A pause and fail panel: three buttons, each with its own image, an icon and a caption.
std::string panelScene(bool withTitleChild = true, bool withInstruction = true) {
    // The icon follows the button's own image, which makes it the second Image of the button, the
    // one the fail kind switches off.
    auto button = [](const std::string& n) {
        return R"({"name": ")" + n + R"(", "components": [{"type": "Image"}], "children": [
                   {"name": "icon", "components": [{"type": "Image"}]},
                   {"name": "Text", "components": [{"type": "Text", "fields": {"text": "?"}}]}]})";
    };
    std::string s = R"({"objects": [
      {"name": "Localization", "components": [{"type": "Localization",
         "fields": {"languages": [{"asset": "lang/English"}]}}]},
      {"name": "otherTitle", "components": [{"type": "Text"}]},)";
    // This piece brings its own trailing comma, so the list stays valid JSON with or without it;
    // menuTitle further down brings a leading comma for the same reason.
    if (withInstruction) s += R"({"name": "instruction", "components": [{"type": "Text"}]},)";
    s += R"({"name": "panel", "components": [{"type": "PanelMenu", "fields": {
          "titleSp": {"ref": "otherTitle"},
          "btn0": {"ref": "panel/a"}, "btn1": {"ref": "panel/b"}, "btn2": {"ref": "panel/c"},
          "btnText0": {"ref": "panel/a/Text"}, "btnText1": {"ref": "panel/b/Text"}}}],
       "children": [)" +
         button("a") + "," + button("b") + "," + button("c");
    if (withTitleChild) s += R"(, {"name": "menuTitle", "components": [{"type": "Text"}]})";
    return s + "]}]}";
}

class PanelMenuTest : public GameTest {
  protected:
    // The scene name is more than a label: the tutorial text is chosen by it, "level1" and
    // "level6" having one. Every call looks the panel up again, because a load replaces the
    // objects.
    void open(const std::string& scene = "level4", bool titleChild = true,
              bool instruction = true) {
        load(scene, panelScene(titleChild, instruction));
        panel = e.find("panel")->getComponent<PanelMenu>();
    }
    std::string name(int i) {
        return (i == 0 ? panel->btn0 : i == 1 ? panel->btn1 : panel->btn2)->name();
    }
    // The scene binds captions for the first two buttons only, so i must be 0 or 1.
    std::string caption(int i) { return (i == 0 ? panel->btnText0 : panel->btnText1)->text; }
    bool iconShown(int i) {
        auto& b = i == 0 ? panel->btn0 : i == 1 ? panel->btn1 : panel->btn2;
        return b->transform().find("icon")->gameObject()->getComponent<engine::Image>()->enabled();
    }
    std::string title() { return panel->titleSp->text; }
    PanelMenu* panel = nullptr;
};

TEST_F(PanelMenuTest, RelabelsItsButtonsAndTitleByKind) {
    struct Case {
        int kind;
        bool paused, won, failed;
        const char *name0, *name1, *caption0, *caption1, *title;
    };
    // The rows run in order on one panel. In the third, kind 0 meets the fail flag: the buttons
    // follow the kind but the title follows the flag. The fifth sets no flag, so its "Level
    // Complete!" is what the fourth row left behind, and a new row put between them would change
    // what it expects.
    const Case cases[] = {
        {0, true, false, false, "btnResume", "btnRetry", "Resume", "Retry", "Paused"},
        {2, false, false, true, "btnRetry", "btnLevel", "Retry", "Exit", "Level Failed"},
        {0, true, false, true, "btnResume", "btnRetry", "Resume", "Retry", "Level Failed"},
        {1, true, true, false, "btnNext", "btnRetry", "Resume", "Retry", "Level Complete!"},
        {7, false, false, false, "btnNext", "btnRetry", "Resume", "Retry", "Level Complete!"},
    };
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind));
        // All three flags are written for each row, so none leaks in from the row before.
        MainScript::isPaused(e.world()) = c.paused;
        MainScript::isWin(e.world()) = c.won;
        MainScript::isFail(e.world()) = c.failed;
        panel->showMenuTitle(c.kind);
        EXPECT_EQ(name(0), c.name0);
        EXPECT_EQ(name(1), c.name1);
        // The third button is renamed by no kind in the table and keeps its name from the scene.
        EXPECT_EQ(name(2), "c");
        EXPECT_EQ(caption(0), c.caption0);
        EXPECT_EQ(caption(1), c.caption1);
        EXPECT_EQ(title(), c.title) << "with no flag set the title is left as it was";
    }
}

TEST_F(PanelMenuTest, TheFailKindHidesTheSecondImageOfTheFirstTwoButtonsForGood) {
    open();
    MainScript::isFail(e.world()) = true;
    panel->showMenuTitle(2);
    EXPECT_FALSE(iconShown(0));
    EXPECT_FALSE(iconShown(1));
    EXPECT_TRUE(iconShown(2));
    EXPECT_TRUE(panel->btn0->getComponent<engine::Image>()->enabled()) << "its own image stays";
    // Going back to the pause kind does not switch the icon on again.
    panel->showMenuTitle(0);
    EXPECT_FALSE(iconShown(0));
    panel->showMenuTitle(2);  // again: still only the second image
    auto* text = panel->btn0->transform().find("Text")->gameObject();
    EXPECT_TRUE(text->activeSelf());
    EXPECT_TRUE(panel->btn0->getComponent<engine::Image>()->enabled());
}

// In the level canvas the fail panel's Retry and Exit still carry one icon each.
TEST_F(PanelMenuTest, TheLevelCanvasFailPanelKeepsAnIconOnRetryAndExit) {
    load("level4", R"({"objects": [
      {"name": "EventManager", "components": [{"type": "EventManager"}]},
      {"name": "Localization", "components": [{"type": "Localization",
         "fields": {"languages": [{"asset": "lang/English"}]}}]},
      {"template": "level/UICanvas"}]})");
    e.frame();
    auto* menu = e.find("UICanvas")->transform().find("panel")->gameObject();
    menu->setActive(true);
    MainScript::isFail(e.world()) = true;
    menu->getComponent<PanelMenu>()->showMenuTitle(2);
    // These are the names kind 2 gives the first two buttons, so the lookup by name comes after
    // showMenuTitle().
    for (const char* b : {"btnRetry", "btnLevel"}) {
        std::vector<std::string> shown;
        // The button's own image is left out by its name; what remains must be exactly one enabled
        // picture, so both a second icon and a missing one fail.
        for (engine::Image* img :
             menu->transform().find(b)->gameObject()->getComponentsInChildren<engine::Image>())
            if (img->enabled() && img->gameObject()->name() != b)
                shown.push_back(img->gameObject()->name());
        EXPECT_EQ(shown, std::vector<std::string>{"failIcon"}) << b;
    }
}

TEST_F(PanelMenuTest, TakesItsTitleFromTheMenuTitleChildWhenThereIsOne) {
    open();
    // The scene binds titleSp to otherTitle, yet the menuTitle child wins over that reference.
    EXPECT_EQ(panel->titleSp.get(),
              panel->transform().find("menuTitle")->gameObject()->getComponent<engine::Text>());
    open("level4", /*titleChild=*/false);
    EXPECT_EQ(panel->titleSp.get(), e.find("otherTitle")->getComponent<engine::Text>());
}

TEST_F(PanelMenuTest, ShowsTheTutorialTextOfItsLevelOneFrameAfterEnabling) {
    struct Case {
        const char* scene;
        const char* text;
    };
    for (const Case& c :
         {Case{"level1", "Touch the screen and drag to aim.\nLift your finger to shoot."},
          Case{"level6", "Never hit the sheep: shoot over it."}, Case{"level2", ""},
          Case{"levelX", ""}}) {
        SCOPED_TRACE(c.scene);
        open(c.scene);
        auto* ins = e.find("instruction")->getComponent<engine::Text>();
        // A marker text tells an emptied instruction from an untouched one: level2 and levelX must
        // write "" over it.
        ins->text = "before";
        e.frame();
        EXPECT_EQ(ins->text, c.text);
        // The scene has no insText field, so the panel must have found the instruction object by
        // itself.
        EXPECT_EQ(panel->insText.get(), ins->gameObject());
    }
}

TEST_F(PanelMenuTest, WithoutAnInstructionObjectNothingIsSet) {
    open("level1", true, /*instruction=*/false);
    // The text is set one frame after enabling; two frames leave time for that to happen if it
    // were going to.
    e.runFrames(2);
    EXPECT_FALSE(panel->insText);
}

using WinpanelTest = GameTest;

TEST_F(WinpanelTest, HidesItsStarsUntilTheDoorHasClosed) {
    load("level3", R"({"objects": [
      {"name": "win", "components": [{"type": "winpanel", "fields": {
          "levelButtons": {"ref": "win/buttons"}}}],
       "children": [{"name": "stars"}, {"name": "buttons", "active": false}]}]})");
    auto* wp = e.find("win")->getComponent<winpanel>();
    // No field of the scene names the stars, so winpanel has to pick up its child; the check stops
    // the test before a null reference is used.
    ASSERT_TRUE(wp->stars);
    EXPECT_FALSE(wp->stars->activeSelf());
    wp->doorClosed();
    EXPECT_TRUE(wp->stars->activeSelf());
    EXPECT_TRUE(wp->levelButtons->activeSelf());
    EXPECT_EQ(GameData::getInstance(e.world()).cLevelStar, 1);
}

}  // namespace
}  // namespace game::test
