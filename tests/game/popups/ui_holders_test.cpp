/*
 * Tests three small UI helpers in scenes written as JSON: a button that plays a random sound, a
 * panel that plays clips when shown or hidden, and touch effects cloned from templates. Random
 * draws are scripted and time is stepped by the test, so the outcomes can be predicted.
 */
#include <gtest/gtest.h>

#include "engine/audio/audio_source.hpp"
#include "engine/platform/random.hpp"
#include "engine/ui/button.hpp"
#include "game/core/game_test_fixture.hpp"
#include "game/popups/button_sound.hpp"
#include "game/popups/c_panel.hpp"
#include "game/popups/touch_effects.hpp"

namespace game::test {
namespace {

class UiHoldersTest : public GameTest {};

TEST_F(UiHoldersTest, ButtonSoundPicksARandomClipOnOneSourceOfItsOwn) {
    load("b", R"({"objects":[
      {"name":"quiet","components":[{"type":"RectTransform"},{"type":"Button"},{"type":"ButtonSound"}]},
      {"name":"b","components":[{"type":"RectTransform"},{"type":"Button"},{"type":"ButtonSound",
        "fields":{"audioList":[{"asset":"sound/click"},{"asset":"sound/back"}]}}]}]})");
    e.frame();
    auto* button = e.find("b")->getComponent<engine::Button>();
    // The scripted draws are used in order: the first click takes index 1 and the second index 0,
    // which is why audioList[1] is expected before audioList[0].
    e.world().service<engine::Random>().script({1, 0});
    button->invokeClick();
    auto sources = e.find("b")->getComponents<engine::AudioSource>();
    // The scene gives "b" no AudioSource, so the one found here was added by ButtonSound. The
    // second click must not add another.
    ASSERT_EQ(sources.size(), 1u);
    EXPECT_EQ(sources[0]->clip, e.find("b")->getComponent<ButtonSound>()->audioList[1]);
    EXPECT_TRUE(sources[0]->isPlaying());
    EXPECT_FALSE(sources[0]->loop);
    button->invokeClick();  // restarts the same source with a new draw
    EXPECT_EQ(e.find("b")->getComponents<engine::AudioSource>().size(), 1u);
    EXPECT_EQ(sources[0]->clip, e.find("b")->getComponent<ButtonSound>()->audioList[0]);

    // "quiet" has no audioList, so a click neither draws a clip nor creates a source.
    e.find("quiet")->getComponent<engine::Button>()->invokeClick();
    EXPECT_TRUE(e.find("quiet")->getComponents<engine::AudioSource>().empty());
}

TEST_F(UiHoldersTest, CPanelStepsItsClipsInRealTime) {
    load("p", R"({"objects":[{"name":"panel","components":[{"type":"Animation","fields":{
        "playAutomatically":false,"clips":[
          {"name":"show","length":0.5,"curves":[{"property":"localScale","keys":[[0,0,0,1],[0.5,1,1,1]]}]},
          {"name":"hide","length":0.5,"curves":[{"property":"localScale","keys":[[0,1,1,1],[0.5,0,0,1]]}]},
          {"name":"blink","length":0,"curves":[]}]}},
        {"type":"CPanel","fields":{"show":"show","hide":"hide"}}]}]})");
    engine::GameObject* go = e.find("panel");
    auto* p = go->getComponent<CPanel>();
    e.frame();
    // With the time scale at 0, a panel that ran on game time would never move. This lets a menu
    // animate while the game is paused.
    e.world().time().setTimeScale(0);
    p->SetVisible(true, false);  // already active: nothing
    EXPECT_FALSE(p->isPlaying());
    p->SetVisible(false, false);
    EXPECT_TRUE(p->isPlaying());
    // Goes up when a clip begins and has to be back at 0 when it ends; an early end that skipped
    // the second half would leave it stuck at 1.
    EXPECT_EQ(CPanel::uiAnimation(e.world()), 1);
    p->PlayClip("show");  // ignored while a clip plays
    e.runSeconds(0.25);
    // Halfway through, "show" and "hide" would both give a scale of 0.5, so this proves only that
    // the clip moves. The deactivation at 0.55 s proves that "hide" kept running.
    EXPECT_NEAR(go->transform().localScale().x, 0.5f, 0.05f) << "steps while the time scale is 0";
    EXPECT_TRUE(go->activeSelf());
    e.runSeconds(0.3);
    EXPECT_FALSE(go->activeSelf()) << "a hide clip that ends deactivates the panel";
    EXPECT_EQ(CPanel::uiAnimation(e.world()), 0);
    e.world().time().setTimeScale(1);

    // Switches the object on directly, so no show clip is playing when "blink" is asked for.
    go->setActive(true);
    p->PlayClip("blink");
    EXPECT_FALSE(p->isPlaying()) << "a clip of length 0 ends in the frame it begins";
    p->hide.clear();
    p->SetVisible(false, false);
    EXPECT_FALSE(go->activeSelf()) << "no hide clip: at once";
}

TEST_F(UiHoldersTest, TouchEffectsCloneTheirTemplatesAtAPoint) {
    load("t", R"({"objects":[]})");
    TouchEffects::TouchMagic(e.world(), {1, 2, 0});
    TouchEffects::Touch(e.world(), {3, 4, 0});
    TouchEffects::Touch2(e.world(), {5, 6, 0});
    // Each x repeats the one passed above, so a clone of the wrong template would be found at the
    // wrong place. The effect made by Touch is looked up as "Touch1".
    for (auto [name, x] : {std::pair{"TouchMagic", 1.0f}, {"Touch1", 3.0f}, {"Touch2", 5.0f}}) {
        engine::GameObject* fx = nullptr;
        for (const auto& go : e.objects())
            if (go->isAlive() && go->name().rfind(name, 0) == 0) fx = go.get();
        ASSERT_TRUE(fx) << name;
        EXPECT_FLOAT_EQ(fx->transform().position().x, x);
        EXPECT_FALSE(fx->transform().parent());
    }
}

}  // namespace
}  // namespace game::test
