/*
 * Puts a hero on a small stage, feeds him touch events and reads the outcome from the scene: rigid
 * bodies, object tags, scales, animation names and the audio log. A touch takes effect only as
 * frames run, so the cases press, move and release through the fixture's helpers and then step
 * frames before checking. Cases that loop over inputs stage afresh for each one and compare sound
 * counts with a count taken just before.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/platform/random.hpp"
#include "engine/ui/image.hpp"
#include "game/core/game_data.hpp"
#include "hero_scene.hpp"

namespace game::test {
namespace {

using engine::Vec2;
using engine::Vec3;

// A dragged release at `distance` to the right of the hero: the arrow's first push is the
// shot's strength times 1000 N, one 0.02 s step on the 1 kg arrow.
struct PushCase {
    float distance;
    float strength;
};

// The expected speed is impulse over mass: 1000 N * strength * 0.02 s / 1 kg = 20 * strength, so
// half strength gives 10 units a second.
class ShotPushTest : public HeroTest, public ::testing::WithParamInterface<PushCase> {};

TEST_P(ShotPushTest, TheShotsStrengthScalesTheArrowsPush) {
    stage();
    Vec3 at = heroPos() + Vec3{GetParam().distance, 0, 0};
    // The touch starts one unit above the target and is dragged onto it, so the aim that counts is
    // the dragged one.
    press(at + Vec3{0, 1, 0});
    moveTo(at);
    e.runFrames(3);
    release(at);
    // The arrow appears some frames after the release. The bound of 60 ends the wait if none
    // comes, and the assert below then guards arrows()[0].
    for (int i = 0; i < 60 && arrows().empty(); ++i) e.frame();
    ASSERT_EQ(arrows().size(), 1u);
    e.runFrames(3);
    Vec2 v = arrows()[0]->getComponent<engine::Rigidbody2D>()->velocity();
    EXPECT_NEAR(v.x, 20 * GetParam().strength, 0.1f);
}

// The strengths fit (distance - 2.8) / 1.4, held at 1: 3.5 gives 0.7 / 1.4 = 0.5, 4.0 gives 1.2 /
// 1.4 = 0.8571, and 6.0 would give 2.29 but stays at 1.
INSTANTIATE_TEST_SUITE_P(Distances, ShotPushTest,
                         ::testing::Values(PushCase{3.1f, 0.2143f}, PushCase{3.5f, 0.5f},
                                           PushCase{4.0f, 0.8571f}, PushCase{6.0f, 1}));

TEST_F(HeroTest, TheHeroMovesWhileItsBodyDoes) {
    stage();
    e.runSeconds(2);  // settled on the ground
    EXPECT_FALSE(hero->IsMoving());
    hero->getComponent<engine::Rigidbody2D>()->setVelocity({0, 3});  // thrown up
    e.runFrames(2);
    EXPECT_TRUE(hero->IsMoving());
    e.runSeconds(3);  // down again and asleep
    EXPECT_FALSE(hero->IsMoving());
}

TEST_F(HeroTest, TheArrowCountAtStartDropsTheStarsTheBudgetMisses) {
    std::string json = heroStage({R"({"name":"star2","components":[
        {"type":"Rigidbody2D","fields":{"bodyType":"Kinematic"}}]})",
                                  R"({"name":"star3","components":[
        {"type":"Rigidbody2D","fields":{"bodyType":"Kinematic"}}]})"});
    // A budget of 2 arrows, below the 3 the third star needs, not below the second's 1.
    const std::string budget = R"({"arrowNumber":3})";
    // This depends on heroStage spelling the fields exactly like this; otherwise find returns npos
    // and replace throws std::out_of_range.
    json.replace(json.find(budget), budget.size(),
                 R"({"arrowNumber":1,"arrowFor3Star":3,"arrowFor2Star":1,
                     "star2":{"ref":"star2"},"star3":{"ref":"star3"}})");
    load("stars", json);
    e.runFrames(2);
    // A lost star turns Dynamic, so physics takes it over, while a kept one stays Kinematic.
    EXPECT_EQ(e.find("star3")->getComponent<engine::Rigidbody2D>()->bodyType(),
              engine::RigidbodyType2D::Dynamic);
    EXPECT_EQ(e.find("star2")->getComponent<engine::Rigidbody2D>()->bodyType(),
              engine::RigidbodyType2D::Kinematic);
}

TEST_F(HeroTest, SadAndHappyHideTheAimAndPlayTheirMood) {
    struct {
        bool sad;
        const char* animation;
        const char* clip;
    } moods[] = {{true, "sad", "sad"}, {false, "LAUGH", "laugh"}};
    for (const auto& m : moods) {
        SCOPED_TRACE(m.animation);
        stage();
        Vec3 at = heroPos() + Vec3{3, 1, 0};
        press(at);
        ASSERT_TRUE(hero->CanvasArrow->activeSelf());
        // Taken after the press, so only sounds from the mood call itself count.
        size_t before = played(m.clip);
        if (m.sad)
            hero->playAnimSad();
        else
            hero->playAnimHappy();
        EXPECT_FALSE(hero->CanvasArrow->activeSelf());
        EXPECT_EQ(animation(), m.animation);
        EXPECT_EQ(played(m.clip), before + 1);
        // Lifts the finger so the next mood starts with no touch held down.
        release(at);
    }
}

TEST_F(HeroTest, AShotShoutsWhenTheDrawHitsZero) {
    // randomShout is 5: a draw of 0 in [0, 5) shouts, any other stays quiet.
    for (double draw : {0.0, 1.0, 4.0}) {
        SCOPED_TRACE(draw);
        stage();
        size_t before = played("shout");
        Vec3 at = heroPos() + Vec3{3, 1, 0};
        press(at);
        release(at);
        // Scripted after the release, so draws made while staging or aiming cannot use up the
        // value under test.
        e.world().service<engine::Random>().script({draw, 0});
        for (int i = 0; i < 60 && arrows().empty(); ++i) e.frame();
        ASSERT_EQ(arrows().size(), 1u);
        EXPECT_EQ(played("shout"), before + (draw == 0 ? 1 : 0));
    }
}

TEST_F(HeroTest, TheHintPanelsFlipWithTheHerosFacing) {
    stage();
    hero->showHint();
    engine::Transform* panel = hero->powerHint->transform().parent();
    const float s = 0.005f;  // the hint panels' scale
    Vec3 left = heroPos() + Vec3{-3, 0.3f, 0};
    press(left + Vec3{0, 1, 0});
    moveTo(left);
    e.runFrames(3);
    // Negating x and y together amounts to a half turn in the plane; facing right again must
    // restore both signs.
    EXPECT_EQ(panel->localScale(), (Vec3{-s, -s, s}));
    EXPECT_EQ(hero->angleHint->transform().parent()->localScale(), (Vec3{-s, -s, s}));
    Vec3 right = heroPos() + Vec3{3, 0.3f, 0};
    moveTo(right);
    e.runFrames(3);
    EXPECT_EQ(panel->localScale(), (Vec3{s, s, s}));
}

TEST_F(HeroTest, ATouchLeavesItsEffectWhereTheFingerWentDown) {
    stage();
    EXPECT_TRUE(e.findGameObjectsWithTag("touchFx").empty());
    Vec3 at = heroPos() + Vec3{2, 1.5f, 0};
    press(at);
    auto effects = e.findGameObjectsWithTag("touchFx");
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_NEAR(effects[0]->transform().position().x, at.x, 0.02f);
    EXPECT_NEAR(effects[0]->transform().position().y, at.y, 0.02f);
}

}  // namespace
}  // namespace game::test
