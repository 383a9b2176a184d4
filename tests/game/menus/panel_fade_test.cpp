/*
 * Drives a fading panel through simulated time and reads the result from the alpha of the `Image`
 * on the same object. `fadeOut` takes alpha from 1 to 0 and uncovers the scene, while `fadeIn`
 * takes it from 0 to 1 and covers it, optionally loading a scene at the end. Both ignore a time
 * scale of zero and set it back to 1 when they finish.
 */
#include "game/menus/panel_fade.hpp"

#include <gtest/gtest.h>

#include "../core/game_test_fixture.hpp"
#include "engine/time/time.hpp"
#include "engine/ui/image.hpp"

namespace game::test {
namespace {

class PanelFadeTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        e.scenes().addScene("MainMenu", R"({"objects": [{"name": "menu"}]})");
        load("level3", R"({"objects": [{"name": "fader", "components": [
                {"type": "Image"}, {"type": "PanelFade"}]}]})");
        fader = e.find("fader")->getComponent<PanelFade>();
    }
    float alpha() { return fader->gameObject()->getComponent<engine::Image>()->color.a; }
    PanelFade* fader = nullptr;
};

TEST_F(PanelFadeTest, FadeOutRunsInRealTimeHidesTheFaderAndRestoresTheTimeScale) {
    e.world().time().setTimeScale(0);
    fader->fadeOut();
    // No frame has run yet, so the starting alpha is set by the call itself.
    EXPECT_EQ(alpha(), 1.0f);
    e.runSeconds(0.5);
    EXPECT_GT(alpha(), 0.0f);
    EXPECT_LT(alpha(), 1.0f);
    EXPECT_TRUE(fader->gameObject()->activeSelf());
    e.runSeconds(0.55);
    EXPECT_FALSE(fader->gameObject()->activeSelf());
    EXPECT_EQ(e.world().time().timeScale(), 1.0f);
}

TEST_F(PanelFadeTest, FadeInWithoutASceneStaysBlack) {
    fader->fadeIn("");
    EXPECT_EQ(alpha(), 0.0f);
    // Twice the fade's length, so a late hide or scene change would show.
    e.runSeconds(2);
    EXPECT_EQ(alpha(), 1.0f);
    EXPECT_TRUE(fader->gameObject()->activeSelf());
    EXPECT_EQ(e.scenes().activeSceneName(), "level3");
}

TEST_F(PanelFadeTest, FadeInLoadsItsSceneAfterOneSecondEvenWhilePaused) {
    e.world().time().setTimeScale(0);
    fader->fadeIn("MainMenu");
    EXPECT_EQ(fader->cScene, "MainMenu");
    e.runSeconds(0.9);
    EXPECT_EQ(e.scenes().activeSceneName(), "level3");
    // Totals 1.1 s; from here `fader` is left alone, since its scene has been replaced.
    e.runSeconds(0.2);
    EXPECT_EQ(e.scenes().activeSceneName(), "MainMenu");
    EXPECT_EQ(e.world().time().timeScale(), 1.0f);
}

TEST_F(PanelFadeTest, TheUpdateCallbackSetsBlackWithTheGivenAlpha) {
    // Called directly with no frame run; 0.25 is exact in a float, so exact comparison works.
    fader->OnUpdateTween(0.25f);
    EXPECT_EQ(fader->gameObject()->getComponent<engine::Image>()->color,
              (engine::Color{0, 0, 0, 0.25f}));
}

}  // namespace
}  // namespace game::test
