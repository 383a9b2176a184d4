#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "engine/physics/box_collider2d.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "engine/storage/player_prefs.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "game/core/game_test_fixture.hpp"
#include "game/menus/scale_with_screen_size.hpp"

namespace {

// The small scene components of the shipped menus and levels, each doing its job in the
// scene that places it.
class SceneProps : public game::test::GameTest {
  protected:
    void runSeconds(double s) { e.runFrames(static_cast<int>(s * 60)); }
};

// The main menu's wooden board hangs in the sky, a trigger, until the saucer crossing the sky
// flies through it: then it falls, solid, and comes to rest on the ground.
TEST_F(SceneProps, TheMainMenusBoardDropsWhenTheSaucerFliesThroughIt) {
    e.world().prefs().setInt("levelPassed", 3);  // past the first run's jump into level 1
    ASSERT_TRUE(e.scenes().loadNow("MainMenu"));
    e.runFrames(2);
    engine::GameObject* board = e.find("titleBoard");
    engine::GameObject* saucer = e.find("ufoFlyby");
    ASSERT_TRUE(board && saucer);
    auto* body = board->getComponent<engine::Rigidbody2D>();
    auto* box = board->getComponent<engine::BoxCollider2D>();
    ASSERT_TRUE(body && box);
    const engine::Vec3 hung = board->transform().position();
    EXPECT_NE(body->bodyType(), engine::RigidbodyType2D::Dynamic);
    EXPECT_TRUE(box->isTrigger());

    // Still hung while the saucer is on its way in from the left.
    runSeconds(3);
    ASSERT_LT(saucer->transform().position().x, hung.x - 1.0f);
    EXPECT_EQ(board->transform().position().y, hung.y);

    runSeconds(5);
    EXPECT_EQ(body->bodyType(), engine::RigidbodyType2D::Dynamic);
    EXPECT_FALSE(box->isTrigger());
    const float landed = board->transform().position().y;
    EXPECT_LT(landed, -1.0f) << "the board did not reach the ground";
    runSeconds(2);
    EXPECT_NEAR(board->transform().position().y, landed, 0.02f) << "the board did not come to rest";
}

// The menu's backdrop carries the marker for a backdrop that fits the screen; the marker does
// nothing, so the backdrop stands the same on every screen shape.
TEST_F(SceneProps, TheMenuBackdropStandsTheSameOnEveryScreen) {
    e.world().prefs().setInt("levelPassed", 3);
    engine::Vec3 first{};
    for (auto [w, h] : {std::pair{1280, 720}, std::pair{1024, 768}, std::pair{2560, 1080}}) {
        e.setScreenSize(w, h);
        ASSERT_TRUE(e.scenes().loadNow("MainMenu"));
        e.runFrames(3);
        engine::GameObject* backdrop = e.find("background");
        ASSERT_TRUE(backdrop);
        ASSERT_TRUE(backdrop->getComponent<game::ScaleWithScreenSize>());
        engine::Vec3 s = backdrop->transform().localScale();
        if (w == 1280) first = s;
        EXPECT_EQ(s.x, first.x);
        EXPECT_EQ(s.y, first.y);
        EXPECT_EQ(backdrop->transform().position().x, 0.0f);
    }
}

// The loading screen opens from black: its fader starts opaque, fades itself out over a second
// of real time, then hides and leaves the time scale at 1.
TEST_F(SceneProps, TheLoadingScreenOpensFromBlack) {
    e.world().prefs().setString("sceneNext", "MainMenu");
    e.world().prefs().setInt("levelPassed", 3);
    ASSERT_TRUE(e.scenes().loadNow("LoadingScene"));
    e.runFrames(1);
    engine::GameObject* fader = e.find("Canvas/panelFade");
    ASSERT_TRUE(fader);
    auto* image = fader->getComponent<engine::Image>();
    ASSERT_TRUE(image);
    EXPECT_GT(image->color.a, 0.9f);
    EXPECT_EQ(image->color.r, 0.0f);
    runSeconds(0.5);
    EXPECT_GT(image->color.a, 0.2f);
    EXPECT_LT(image->color.a, 0.8f);
    runSeconds(0.7);
    EXPECT_FALSE(fader->activeSelf());
    EXPECT_EQ(e.world().time().timeScale(), 1.0f);
    // The fade is not the load: the loading screen is still up.
    EXPECT_EQ(e.scenes().activeSceneName(), "LoadingScene");
}

// The aim readouts of a level exist from the start, hidden as it starts, until the hint button
// shows them (level 18 gives its hint without a stored one).
TEST_F(SceneProps, TheAimReadoutsStayHiddenUntilTheHintButton) {
    ASSERT_TRUE(e.scenes().loadNow("level18"));
    engine::GameObject* power = e.find("HeroHud/powerHintPanel");
    engine::GameObject* angle = e.find("HeroHud/angleHintPanel");
    ASSERT_TRUE(power && angle) << "the readouts are active in the scene data";
    e.runFrames(2);
    EXPECT_FALSE(power->activeSelf());
    EXPECT_FALSE(angle->activeSelf());
    engine::GameObject* hint = e.find("UICanvas/btnHint");
    ASSERT_TRUE(hint && hint->getComponent<engine::Button>());
    hint->getComponent<engine::Button>()->invokeClick();
    e.runFrames(2);
    EXPECT_TRUE(power->activeSelf());
    EXPECT_TRUE(angle->activeSelf());
}

}  // namespace
