#include <gtest/gtest.h>

#include <string>

#include "engine/input/input.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/core/game_data.hpp"
#include "game/core/game_test_fixture.hpp"
#include "game/hero/hero_bower.hpp"
#include "game/level/main_script.hpp"

namespace {

using engine::Rect;

// Level 1's canvas, from the content, on the screen shapes a window can take (a portrait
// window shows a 4:3 screen between bars), played through touches as a player plays it.
struct Shape {
    int width, height;
};

class LevelCanvas : public game::test::GameTest, public ::testing::WithParamInterface<Shape> {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        e.setScreenSize(GetParam().width, GetParam().height);
        ASSERT_TRUE(e.scenes().loadNow("level1"));
        e.runFrames(2);
    }
    engine::GameObject* at(const std::string& path) {
        engine::GameObject* go = e.find(path);
        EXPECT_NE(go, nullptr) << path;
        return go;
    }
    static Rect rectOf(engine::GameObject* go) {
        return engine::RectTransform::of(go)->screenRect();
    }
    static bool inside(const Rect& in, const Rect& out) {
        return in.x >= out.x - 0.5f && in.y >= out.y - 0.5f && in.xMax() <= out.xMax() + 0.5f &&
               in.yMax() <= out.yMax() + 0.5f;
    }
    bool onScreen(const Rect& r) const {
        return r.overlaps(Rect(0, 0, static_cast<float>(GetParam().width),
                               static_cast<float>(GetParam().height)));
    }
    void tap(engine::GameObject* go) {
        const engine::Vec2 p = rectOf(go).center();
        auto* input = e.system<engine::Input>();
        input->push(engine::InputEvent::down(p));
        e.frame();
        input->push(engine::InputEvent::up(p));
        e.runFrames(2);
    }
};

// From the first frame the win board comes into view until it stands, its title and its
// three star slots ride inside it: nothing straddles its border or shows an empty board.
TEST_P(LevelCanvas, TheWinBoardCarriesItsTitleAndStarSlotsAsItSlidesIn) {
    auto* main = game::GameData::getInstance(e.world()).main.as<game::MainScript>().get();
    ASSERT_NE(main, nullptr);
    main->gameWinUI();  // as the last balloon's pop does
    engine::GameObject* board = at("UICanvas/scorePanel/panelboard");
    engine::GameObject* title = at("UICanvas/scorePanel/panelboard/levelCompleteTitle");
    ASSERT_TRUE(board && title);
    int framesInView = 0;
    for (int frame = 0; frame < 60 * 4; ++frame) {
        e.frame();
        if (!board->activeInHierarchy() || !onScreen(rectOf(board))) continue;
        ++framesInView;
        SCOPED_TRACE("frame " + std::to_string(frame));
        const Rect b = rectOf(board);
        EXPECT_TRUE(title->activeInHierarchy());
        EXPECT_TRUE(inside(rectOf(title), b));
        for (int i = 0; i < 3; ++i) {
            engine::GameObject* slot =
                at("UICanvas/scorePanel/panelboard/starSlots/slot" + std::to_string(i));
            ASSERT_TRUE(slot);
            EXPECT_TRUE(slot->activeInHierarchy() && slot->getComponent<engine::Image>() &&
                        slot->getComponent<engine::Image>()->enabled());
            EXPECT_TRUE(inside(rectOf(slot), b));
        }
        if (::testing::Test::HasFailure()) break;
    }
    EXPECT_TRUE(game::MainScript::isWin(e.world()));
    EXPECT_GT(framesInView, 30);
}

// The hint button shows the power and angle readouts below the tutorial text, not over it,
// and its count badge goes when the used button goes.
TEST_P(LevelCanvas, TheHintReadoutsKeepClearOfTheTutorialTextAndTheBadgeGoesWithItsButton) {
    engine::GameObject* hint = at("UICanvas/btnHint");
    engine::GameObject* badge = at("UICanvas/btnHint/hintNumber");
    engine::GameObject* text = at("UICanvas/instruction");
    ASSERT_TRUE(hint && badge && text);
    ASSERT_TRUE(badge->activeInHierarchy());
    tap(hint);
    int readouts = 0;
    for (const char* panel : {"HeroHud/powerHintPanel", "HeroHud/angleHintPanel"}) {
        engine::GameObject* p = at(panel);
        ASSERT_TRUE(p);
        ASSERT_TRUE(p->activeInHierarchy()) << panel;
        ++readouts;
        EXPECT_FALSE(rectOf(p).overlaps(rectOf(text))) << panel;
    }
    EXPECT_EQ(readouts, 2);
    e.runSeconds(2.5);
    EXPECT_FALSE(hint->activeInHierarchy()) << "a used hint button goes";
    EXPECT_FALSE(badge->activeInHierarchy());
}

// A tap on the pause panel's Resume belongs to the panel: the level resumes with no aim
// overlay (the empty power bar) left on screen.
TEST_P(LevelCanvas, AResumeTapLeavesNoAimOverlay) {
    engine::GameObject* hero = at("hero");
    ASSERT_TRUE(hero && hero->getComponent<game::Hero_Bower>());
    engine::GameObject* overlay = hero->getComponent<game::Hero_Bower>()->CanvasArrow.get();
    ASSERT_TRUE(overlay);
    ASSERT_FALSE(overlay->activeSelf());
    tap(at("UICanvas/btnPause"));
    ASSERT_TRUE(game::MainScript::isPaused(e.world()));
    engine::GameObject* resume = at("UICanvas/panel/btnResume");
    ASSERT_TRUE(resume && resume->activeInHierarchy());
    tap(resume);
    EXPECT_FALSE(game::MainScript::isPaused(e.world()));
    EXPECT_FALSE(overlay->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Shapes, LevelCanvas,
                         ::testing::Values(Shape{800, 480}, Shape{1024, 768}, Shape{1280, 720},
                                           Shape{2560, 1080}, Shape{720, 540}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

}  // namespace
