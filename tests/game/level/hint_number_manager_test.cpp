/*
 * Exercises the hint counter on a small canvas that holds a label and a backdrop image with a
 * green and a red sprite. Each test calls start, which loads the scene, fetches the component and
 * runs one frame so that the label is filled in; a count that has to exist beforehand goes into
 * the save file first. Changes arrive as "UpdateHint" events, and the outcome is read back from
 * the label, the backdrop's sprite and the stored number.
 */
#include "game/level/hint_number_manager.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "engine/storage/save_file_store.hpp"
#include "game/core/const.hpp"
#include "game/core/event_manager.hpp"
#include "game/core/game_test_fixture.hpp"

namespace game::test {
namespace {

std::string levelScene() {
    return R"({"objects":[
      {"name":"bus","components":[{"type":"EventManager"}]},
      {"name":"UICanvas","components":[{"type":"Canvas"},{"type":"RectTransform"},
         {"type":"HintNumberManager","fields":{"text":{"ref":"UICanvas/hint/label"},
            "panel":{"ref":"UICanvas/hint"},
            "imgGreen":{"asset":"sprites/icon_play"},"imgRed":{"asset":"sprites/heart"}}}],
       "children":[{"name":"hint","components":[{"type":"RectTransform"},{"type":"Image"}],
          "children":[{"name":"label","components":[{"type":"RectTransform"},{"type":"Text"}]}]}]}]})";
}

class HintNumberManagerTest : public GameTest {
  protected:
    void start(const std::string& scene) {
        load(scene, levelScene());
        hints = e.find("UICanvas")->getComponent<HintNumberManager>();
        e.frame();
    }
    std::string label() { return hints->text->text; }
    bool green() { return hints->panel->sprite() == hints->imgGreen; }
    // The fallback -999 marks a key that was never written, which keeps it apart from a stored 0.
    int stored() { return e.world().saveFiles().loadInt(Const::FILECOMMON, Const::KEY_HH, -999); }
    void update(const std::optional<std::string>& param) {
        EventManager::TriggerEvent(e.world(), "UpdateHint", nullptr, param);
    }

    HintNumberManager* hints = nullptr;
};

TEST_F(HintNumberManagerTest, StartsWithThreeOnTheFirstRun) {
    start("level1");
    EXPECT_EQ(label(), "3");
    EXPECT_TRUE(green());
    EXPECT_EQ(hints->sceneName, "level1");
}

TEST_F(HintNumberManagerTest, UpdatesAddStoreAndShow) {
    start("level2");
    // The steps share one counter that begins at 3: 3-1 is 2, 2-2 is 0, 0+5 is 5, 5+1 is 6, and
    // 6-7 stops at 0 instead of -1. Blanks and a plus sign are accepted, and at 0 the sprite is no
    // longer green.
    struct Step {
        const char* param;
        int count;
        bool green;
    } steps[] = {
        {"-1", 2, true}, {"-2", 0, false}, {"5", 5, true}, {" +1 ", 6, true}, {"-7", 0, false}};
    for (const auto& s : steps) {
        update(std::string(s.param));
        EXPECT_EQ(stored(), s.count) << s.param;
        EXPECT_EQ(label(), std::to_string(s.count)) << s.param;
        EXPECT_EQ(green(), s.green) << s.param;
    }
}

TEST_F(HintNumberManagerTest, ANonNumberStopsBeforeAnythingIsStored) {
    start("level2");
    // The last entry is all digits but too large for an int. The label keeps its 3 because a
    // rejected parameter changes neither the count nor the file.
    for (const char* bad : {"", "abc", "1.5", "2x", "99999999999"}) {
        update(std::string(bad));
        EXPECT_EQ(stored(), -999) << bad;
        EXPECT_EQ(label(), "3") << bad;
    }
    update(std::nullopt);
    EXPECT_EQ(stored(), -999);
}

TEST_F(HintNumberManagerTest, TheSumIsKeptWithinTheStoredType) {
    // Adding 5 here would overflow a signed int, so the sum is expected to stop at the maximum.
    e.world().saveFiles().saveInt(Const::FILECOMMON, Const::KEY_HH, INT_MAX - 1);
    start("level3");
    update(std::string("5"));
    EXPECT_EQ(stored(), INT_MAX);
}

TEST_F(HintNumberManagerTest, EachUpdatePopsTheBackdrop) {
    start("level2");
    update(std::string("1"));
    e.frame();
    EXPECT_GT(hints->panel->transform().localScale().x, 2.0f) << "jumped up";
    e.runSeconds(1.6);
    EXPECT_NEAR(hints->panel->transform().localScale().x, 1.0f, 1e-3) << "settled back";
}

TEST_F(HintNumberManagerTest, HintsAreFreeInLevel18) {
    e.world().saveFiles().saveInt(Const::FILECOMMON, Const::KEY_HH, 4);
    start("level18");
    EXPECT_EQ(label(), "∞");
    // Neither a valid nor an unparsable parameter may touch the stored 4 in this level.
    update(std::string("-1"));
    update(std::string("not even a number"));
    EXPECT_EQ(label(), "∞");
    EXPECT_EQ(stored(), 4);
    e.frame();
    EXPECT_GT(hints->panel->transform().localScale().x, 2.0f) << "the backdrop still pops";
}

}  // namespace
}  // namespace game::test
