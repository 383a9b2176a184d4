/*
 * Checks the arrow budget of a level and the two stars that drop as the arrows run out. The shot
 * helper stands in for the hero: it writes the remaining count to GameData and then raises
 * "LevelManager_ArrowShot", on which the component acts. SetUp loads the level and runs one frame,
 * after which the component listens and its button for more arrows is hidden.
 */
#include "game/level/level_manager.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "game/core/event_manager.hpp"
#include "game/core/game_data.hpp"
#include "game/core/game_test_fixture.hpp"
#include "game/popups/dialog_confirm_control.hpp"

namespace game::test {
namespace {

// Neither star starts with a Dynamic body, so a Dynamic one means that the star was dropped. With
// these settings star3 falls below 2 arrows and star2 below 1.
constexpr const char* kLevel = R"({"objects":[
  {"name":"bus","components":[{"type":"EventManager"}]},
  {"name":"UICanvas","components":[{"type":"Canvas"},{"type":"RectTransform"},
     {"type":"LevelManager","fields":{"arrowNumber":3,"arrowFor3Star":2,"arrowFor2Star":1,
        "starPanel":{"ref":"UICanvas/starPanel"},"star2":{"ref":"star2"},"star3":{"ref":"star3"},
        "btnMoreArrow":{"ref":"UICanvas/btnMoreArrow"}}}],
   "children":[{"name":"starPanel","active":false},{"name":"btnMoreArrow"}]},
  {"name":"star2","components":[{"type":"Rigidbody2D","fields":{"bodyType":"Kinematic"}}]},
  {"name":"star3","components":[{"type":"Rigidbody2D","fields":{"bodyType":"Static"}}]}]})";

class LevelManagerTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        load("level1", kLevel);
        lm = e.find("UICanvas")->getComponent<LevelManager>();
        star2 = e.find("star2");
        star3 = e.find("star3");
        e.frame();
    }
    // The hero's report after a shot: `left` arrows remain.
    void shot(int left) {
        // The event carries no count, so the number has to be in place before it is raised.
        GameData::getInstance(e.world()).nAnmu = left;
        EventManager::TriggerEvent(e.world(), "LevelManager_ArrowShot", e.find("bus"));
    }
    bool falling(engine::Ref<engine::GameObject>& star) {
        // The reference turns empty once the star is destroyed, so a removed star counts as not
        // falling.
        return star && star->getComponent<engine::Rigidbody2D>()->bodyType() ==
                           engine::RigidbodyType2D::Dynamic;
    }
    bool moreArrowShown() { return lm->btnMoreArrow->activeSelf(); }

    LevelManager* lm = nullptr;
    engine::Ref<engine::GameObject> star2, star3;
};

TEST_F(LevelManagerTest, BudgetIsTwiceTheSetting) {
    // Doubling stops at both ends of the int range instead of overflowing. A negative setting
    // doubles like any other: -1 gives -2, the count that stands for unlimited arrows further
    // down.
    struct Case {
        int setting, budget;
    } cases[] = {{3, 6}, {0, 0}, {-1, -2}, {INT_MAX, INT_MAX}, {INT_MIN, INT_MIN}};
    for (auto c : cases) {
        lm->arrowNumber = c.setting;
        EXPECT_EQ(lm->getArrowNumber(), c.budget) << c.setting;
    }
}

TEST_F(LevelManagerTest, StarsFallAsTheArrowsRunOut) {
    EXPECT_FALSE(moreArrowShown()) << "hidden when the level starts";
    // The steps build on one another. Two arrows left still keep star3, one drops it and brings up
    // the panel and the button, and none drops star2 as well.
    struct Step {
        int left;
        bool star3Falls, star2Falls, panel, moreArrow;
    } steps[] = {{6, false, false, false, false},
                 {5, false, false, false, false},
                 {2, false, false, false, false},
                 {1, true, false, true, true},
                 {0, true, true, true, true}};
    for (const auto& s : steps) {
        shot(s.left);
        EXPECT_EQ(falling(star3), s.star3Falls) << s.left << " left";
        EXPECT_EQ(falling(star2), s.star2Falls) << s.left << " left";
        EXPECT_EQ(e.find("UICanvas")->transform().find("starPanel")->gameObject()->activeSelf(),
                  s.panel)
            << s.left << " left";
        EXPECT_EQ(moreArrowShown(), s.moreArrow) << s.left << " left";
    }
}

TEST_F(LevelManagerTest, AFallenStarGoesThreeSecondsLaterAndFallsOnce) {
    shot(1);
    e.runSeconds(2.0);
    shot(0);  // star3 is already dynamic: no second fall, no later removal
    // star3 fell at 0 seconds and star2 at 2.0. At 3.1 only star3 is past its three seconds; at
    // 5.1 star2 is too. Had the second shot restarted star3, it would still exist here.
    e.runSeconds(1.1);
    EXPECT_FALSE(star3);
    EXPECT_TRUE(star2);
    e.runSeconds(2.0);
    EXPECT_FALSE(star2);
}

TEST_F(LevelManagerTest, UnlimitedArrowsDropBothStarsAtOnceWithoutTheButton) {
    // A count of -2 lies below both thresholds, so one shot drops both stars.
    shot(-2);
    EXPECT_TRUE(falling(star3));
    EXPECT_TRUE(falling(star2));
    EXPECT_FALSE(moreArrowShown());
}

TEST_F(LevelManagerTest, UnsetDisplaysAreSkipped) {
    // Only the component's own references are cleared. The fixture still holds both stars and can
    // see that star3 was left alone.
    lm->star2.reset();
    lm->star3.reset();
    lm->starPanel.reset();
    lm->btnMoreArrow.reset();
    shot(1);
    shot(0);
    EXPECT_FALSE(falling(star3));
}

TEST_F(LevelManagerTest, StopsListeningWhenDisabled) {
    lm->setEnabled(false);
    shot(0);
    EXPECT_FALSE(falling(star2));
}

TEST_F(LevelManagerTest, AddArrowOpensTheArrowRewardPopup) {
    e.templates().addTemplate(
        "Kelvarin/DialogRewand Arrow",
        R"({"name":"DialogRewand Arrow","components":[{"type":"DialogConfirmControl"}]})");
    lm->AddArrow();
    engine::Transform& canvas = e.find("UICanvas")->transform();
    // The popup is expected as the canvas's last child, with "(Clone)" added to the template's
    // name.
    EXPECT_EQ(canvas.child(canvas.childCount() - 1)->gameObject()->name(),
              "DialogRewand Arrow(Clone)");
}

}  // namespace
}  // namespace game::test
