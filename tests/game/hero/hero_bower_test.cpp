/*
 * Plays the hero through touches on a built stage and reads back the power bar, strength,
 * animation, arrows and arrow budget. A press and its moves aim, the release starts the animation,
 * and the arrow appears about 0.4 s later, so tests let the world run before they count arrows.
 * Pause, win, fail and the budget are state of the world, which tests set directly at chosen
 * moments around that delay. Each scene test calls stage() first, as the hero and its overlay come
 * from it.
 */
#include "game/hero/hero_bower.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/sprite_renderer.hpp"
#include "game/core/event_manager.hpp"
#include "game/core/game_data.hpp"
#include "game/level/main_script.hpp"
#include "hero_scene.hpp"

namespace game::test {
namespace {

using engine::Vec2;
using engine::Vec3;

// Between 2.8 and 4.2 units the bar is distance / 1.4 - 2, so 3.5 gives 0.5; nearer it is 0,
// farther 1. The strength equals the bar, except that a bar of 0.15 or less counts as full
// strength.
struct DistanceCase {
    float distance;  // from the hero to the pointer at release (world units)
    float bar;       // power bar while aiming there
    float strength;  // strength of a dragged release there
};

class HeroStrengthTest : public HeroTest, public ::testing::WithParamInterface<DistanceCase> {};

TEST_P(HeroStrengthTest, BarAndStrengthFollowThePointersDistance) {
    const DistanceCase& c = GetParam();
    stage();
    // Straight to the side, so the offset is the whole distance.
    Vec3 at = heroPos() + Vec3{c.distance, 0, 0};
    press(at + Vec3{0, 1, 0});  // a drag of 1: not a tap
    moveTo(at);
    e.runFrames(3);  // aiming steps
    // The bar is read while the touch is still down, the strength once it has ended.
    EXPECT_NEAR(hero->pb->fillAmount(), c.bar, 1e-3f);
    release(at);
    EXPECT_NEAR(hero->strength, c.strength, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Distances, HeroStrengthTest,
    ::testing::Values(DistanceCase{1.0f, 0, 1},        // dead zone
                      DistanceCase{2.8f, 0, 1},        // bar still empty, raised to 1
                      DistanceCase{2.9f, 0.0714f, 1},  // 0.0714 <= 0.15: raised to 1
                      DistanceCase{3.1f, 0.2143f, 0.2143f}, DistanceCase{3.5f, 0.5f, 0.5f},
                      DistanceCase{4.0f, 0.8571f, 0.8571f}, DistanceCase{4.2f, 1, 1},
                      DistanceCase{6.0f, 1, 1}));

// The release point is about 3.51 units away, which as a drag would give about 0.51, so a strength
// of 1 can come only from the tap rule. The limit between tap and drag lies somewhere from 0.42 to
// the 1 unit the drags here use.
TEST_F(HeroTest, ATapShootsAtFullStrengthWherever) {
    stage();
    Vec3 at = heroPos() + Vec3{3.2f, 0, 0};  // a drag there would give 0.29
    press(at);
    moveTo(at + Vec3{0.3f, 0.3f, 0});
    release(at + Vec3{0.3f, 0.3f, 0});  // moved 0.42: still a tap
    EXPECT_FLOAT_EQ(hero->strength, 1);
}

struct AngleCase {
    float z;
    int type;
};

// Needs no scene, as the choice depends on the angle alone.
class ShotTypeTest : public ::testing::TestWithParam<AngleCase> {};

TEST_P(ShotTypeTest, TheIndicatorsAngleChoosesTheAnimation) {
    EXPECT_EQ(Hero_Bower::shotTypeForAngle(GetParam().z), GetParam().type) << GetParam().z;
}

// Low angles to either side, above 0 up to 15 and between 165 and 180, give 1, and the steep ones
// between give 3. The edges are not symmetrical: 15 still belongs to 1, but exactly 165 falls to
// 2, as do 0 and the angles from 180 up.
INSTANTIATE_TEST_SUITE_P(Angles, ShotTypeTest,
                         ::testing::Values(AngleCase{0, 2}, AngleCase{0.5f, 1}, AngleCase{15, 1},
                                           AngleCase{15.5f, 3}, AngleCase{90, 3},
                                           AngleCase{164.9f, 3}, AngleCase{165, 2},
                                           AngleCase{170, 1}, AngleCase{179.9f, 1},
                                           AngleCase{180, 2}, AngleCase{270, 2},
                                           AngleCase{359.9f, 2}));

TEST_F(HeroTest, AimingTurnsTheIndicatorAndFacesTheHero) {
    stage();
    // The hero's drawing faces left at x scale 1; it starts facing right.
    EXPECT_FLOAT_EQ(hero->transform().localScale().x, -1);
    // The three aims stand at about 174, 45 and 315 degrees, one for each shot type, and the first
    // two make the hero turn round.
    struct Aim {
        Vec3 offset;
        const char* animation;
        float heroScaleX;
    } aims[] = {{{-3, 0.3f, 0}, "fight", 1},  // left, just above the horizon
                {{2, 2, 0}, "fight3", -1},    // up and right: 45 degrees
                {{1, -1, 0}, "fight2", -1}};  // below the horizon
    for (const Aim& a : aims) {
        Vec3 at = heroPos() + a.offset;
        shoot(at + Vec3{0, 1, 0}, at);
        EXPECT_EQ(animation(), a.animation);
        EXPECT_FLOAT_EQ(hero->transform().localScale().x, a.heroScaleX);
        // The indicator's x scale keeps the opposite sign to the hero's.
        EXPECT_FLOAT_EQ(hero->gameArrow->transform().localScale().x, -a.heroScaleX);
        // Long enough for the shot's animation to end, so the next aim starts from idle.
        e.runSeconds(0.5);
        EXPECT_EQ(animation(), "IDLE");
    }
    // The last aim stays on the indicator: -45 degrees, read back as 315.
    float expected = std::atan2(-1.0f, 1.0f) * 57.29578f + 360;
    EXPECT_NEAR(hero->gameArrow->transform().eulerAngles().z, expected, 0.05f);
}

TEST_F(HeroTest, AShotSpendsAnArrowAndPushesACloneAlongTheAim) {
    stage();
    GameData& gd = GameData::getInstance(e.world());
    ASSERT_EQ(gd.nAnmu, 6);
    EXPECT_EQ(hero->nAnumText->getText(), "x6");
    EXPECT_FALSE(hero->CanvasArrow->activeSelf());  // hidden until a touch

    Vec3 target = heroPos() + Vec3{3, 3, 0};
    // A press shows the overlay at once, before any release.
    press(target);
    EXPECT_TRUE(hero->CanvasArrow->activeSelf());
    release(target);
    // 0.35 s is still too early and 0.45 s is late enough, which brackets the delay of about 0.4
    // s.
    e.runSeconds(0.35);
    EXPECT_TRUE(arrows().empty());
    e.runSeconds(0.1);
    auto shot = arrows();
    ASSERT_EQ(shot.size(), 1u);
    EXPECT_EQ(shot[0]->name(), "cloneBow");
    EXPECT_EQ(shot[0]->transform().localScale(), (Vec3{-1, 1, 1}));
    // The arrow is paid for by the time it appears, and the label follows the budget.
    EXPECT_EQ(gd.nAnmu, 5);
    EXPECT_EQ(hero->nAnumText->getText(), "x5");
    // Gives the push at least one physics step to become a velocity.
    e.runFrames(3);
    Vec2 v = shot[0]->getComponent<engine::Rigidbody2D>()->velocity();
    EXPECT_FALSE(shot[0]->getComponent<engine::Rigidbody2D>()->isKinematic());
    EXPECT_NEAR(std::atan2(v.y, v.x), std::atan2(1.0f, 1.0f), 0.05f)
        << v.x << " " << v.y;                                // 45 degrees, gravity aside
    // 1000 N over a 0.02 s step is 20 m/s, so about 14.14 on each axis; x is checked because
    // gravity leaves it alone.
    EXPECT_NEAR(v.x, 20 * std::cos(engine::kPi / 4), 0.1f);  // 1000 N for one step on 1 kg
}

TEST_F(HeroTest, TwoReleasesApartSpawnTwoArrowsWithTheSecondAim) {
    stage();
    Vec3 first = heroPos() + Vec3{3, 0, 0};
    Vec3 second = heroPos() + Vec3{0, 3, 0};
    shoot(first + Vec3{0, 1, 0}, first);
    double t0 = e.world().time().time();
    // The second shoot takes about three frames of its own, so waiting 0.15 s puts the two
    // releases 0.2 s apart.
    e.runSeconds(0.2 - 3.0 / 60);
    shoot(second + Vec3{1, 0, 0}, second);
    double t1 = e.world().time().time();
    EXPECT_NEAR(t1 - t0, 0.2, 1.0 / 60 + 1e-6);

    // -1 means not seen yet; the loop notes the first frame with one arrow and the first with two.
    double firstSpawn = -1, secondSpawn = -1;
    while (e.world().time().time() < t1 + 0.6) {
        e.frame();
        size_t n = arrows().size();
        if (n >= 1 && firstSpawn < 0) firstSpawn = e.world().time().time();
        if (n >= 2 && secondSpawn < 0) secondSpawn = e.world().time().time();
    }
    ASSERT_EQ(arrows().size(), 2u);
    // Each release runs its own delay, so the second neither restarts nor shortens the first.
    EXPECT_NEAR(secondSpawn - firstSpawn, t1 - t0, 1.0 / 60 + 1e-6);
    EXPECT_EQ(GameData::getInstance(e.world()).nAnmu, 4);
    // The direction is taken when an arrow appears, not when it is released. The second aim comes
    // 0.2 s into the first shot's 0.4 s delay, so the first arrow flies up as well, though it was
    // released to the side.
    for (engine::GameObject* a : arrows()) {
        Vec2 v = a->getComponent<engine::Rigidbody2D>()->velocity();
        EXPECT_GT(v.y, 10) << "both fly up, as the second release aimed";
        EXPECT_NEAR(v.x, 0, 0.5f);
    }
}

TEST_F(HeroTest, AnEmptyBudgetStillAnimatesButSpawnsNothing) {
    stage();
    // One arrow left: the first shot takes it and the second finds none.
    GameData::getInstance(e.world()).nAnmu = 1;
    EventCounter* shots = countEvents("LevelManager_ArrowShot");
    Vec3 at = heroPos() + Vec3{3, 1, 0};
    shoot(at, at);
    e.runSeconds(0.5);
    EXPECT_EQ(arrows().size(), 1u);
    EXPECT_EQ(hero->nAnumText->getText(), "x0");
    EXPECT_EQ(hero->outOfArrow, 0);
    // Noted after the paid shot, so that the empty one is measured by itself.
    int heard = shots->count;
    size_t sounds = played("arrowshoot");

    shoot(at, at);
    EXPECT_EQ(animation(), "fight3");
    e.runSeconds(0.5);
    EXPECT_EQ(animation(), "IDLE");
    // The first arrow is still within its 2 s of life, so a count of 1 means nothing was added.
    EXPECT_EQ(arrows().size(), 1u);
    EXPECT_EQ(GameData::getInstance(e.world()).nAnmu, 0);
    EXPECT_EQ(hero->nAnumText->getText(), "x0");
    EXPECT_EQ(shots->count, heard);  // no event for a shot not taken
    EXPECT_GE(played("arrowshoot"), sounds);
}

TEST_F(HeroTest, AnUnlimitedBudgetNeverRunsOut) {
    stage();
    // -1 stands for no limit: it is shown as the infinity sign and must not be counted down.
    GameData::getInstance(e.world()).nAnmu = -1;
    Vec3 at = heroPos() + Vec3{3, 1, 0};
    shoot(at, at);
    e.runSeconds(0.5);
    EXPECT_EQ(hero->nAnumText->getText(), "\u221e");
    EXPECT_EQ(GameData::getInstance(e.world()).nAnmu, -1);
    EXPECT_EQ(arrows().size(), 1u);
}

TEST_F(HeroTest, TheFourthArrowRemovesTheFirstATenthOfASecondLater) {
    stage();
    Vec3 at = heroPos() + Vec3{0.5f, 4, 0};  // straight up: they live their whole 2 s
    // Refs, since the first arrow is destroyed while the list still holds it.
    std::vector<engine::Ref<engine::GameObject>> shot;
    // Shots come about 0.45 s apart, so at the fourth the first arrow is about 1.35 s old. Its own
    // 2 s end can't be what removes it.
    for (int i = 0; i < 4; ++i) {
        shoot(at, at);
        e.runSeconds(0.4);
        // Adds each arrow as it first appears, which keeps the list in order of firing.
        for (engine::GameObject* a : arrows())
            if (std::find(shot.begin(), shot.end(), a) == shot.end()) shot.emplace_back(a);
        // The hero's list is cut to three at once, though the arrow dropped from it lives on for
        // the tenth of a second.
        EXPECT_LE(hero->bowArrays.size(), 3u);
    }
    ASSERT_EQ(shot.size(), 4u);
    EXPECT_TRUE(shot[0]);  // still there right after the fourth spawn
    e.runSeconds(0.12);
    EXPECT_FALSE(shot[0]);
    EXPECT_TRUE(shot[1] && shot[2] && shot[3]);
    EXPECT_EQ(hero->bowArrays.front(), shot[1]);
}

TEST_F(HeroTest, ALevelThatStoppedTakesNoShotButShowsTheTouch) {
    stage();
    MainScript::isPaused(e.world()) = true;
    Vec3 at = heroPos() + Vec3{3, 1, 0};
    // Kept from before the touch, to show that a paused touch leaves the indicator as it was.
    float z = hero->gameArrow->transform().eulerAngles().z;
    shoot(at, at);
    EXPECT_TRUE(hero->CanvasArrow->activeSelf());
    EXPECT_FLOAT_EQ(hero->gameArrow->transform().eulerAngles().z, z);  // no aim
    e.runSeconds(0.6);
    EXPECT_TRUE(arrows().empty());
    EXPECT_EQ(GameData::getInstance(e.world()).nAnmu, 6);
}

// The Resume button lifts the pause before the hero sees the release that pressed it.
TEST_F(HeroTest, TheReleaseThatEndsThePauseShootsNothing) {
    stage();
    Vec3 at = heroPos() + Vec3{3, 1, 0};
    MainScript::isPaused(e.world()) = true;
    // The pause is on at the press and off at the release, so a check at the release alone would
    // let this shot through; the press has to decide for the whole touch.
    press(at);
    MainScript::isPaused(e.world()) = false;
    release(at);
    e.runSeconds(0.6);
    EXPECT_TRUE(arrows().empty());
    EXPECT_EQ(GameData::getInstance(e.world()).nAnmu, 6);
    shoot(at, at);  // the next press after the pause shoots again
    e.runSeconds(0.6);
    EXPECT_EQ(arrows().size(), 1u);
}

// A press that begins on a button belongs to the button: no aim, no overlay, no arrow.
TEST_F(HeroTest, APressOnAButtonIsNoShot) {
    // A 200x200 button in the middle of the screen, over the world's origin, and a label
    // below it, which takes no touches.
    stage({R"({"name":"HudCanvas","components":[{"type":"Canvas"},{"type":"RectTransform"}],
        "children":[{"name":"btnHint","components":[
          {"type":"RectTransform","fields":{"sizeDelta":[200,200]}},{"type":"Image"},
          {"type":"Button"}]},
          {"name":"label","transform":{"position":[0,-235,0]},"components":[
          {"type":"RectTransform","fields":{"sizeDelta":[400,100]}},
          {"type":"Text","fields":{"text":"a hint"}}]}]})"});
    // Hidden beforehand, so finding it hidden after the touch means the press on the button didn't
    // open it.
    ASSERT_FALSE(hero->CanvasArrow->activeSelf());
    shoot({0, 0, 0}, {0.2f, 0, 0});
    e.runSeconds(0.6);
    EXPECT_TRUE(arrows().empty());
    EXPECT_EQ(GameData::getInstance(e.world()).nAnmu, 6);
    EXPECT_FALSE(hero->CanvasArrow->activeSelf()) << "the aim overlay stays hidden";
    shoot({0, -1.5f, 0}, {0, -1.5f, 0});  // on the label below the button: a shot
    e.runSeconds(0.6);
    EXPECT_EQ(arrows().size(), 1u);
}

TEST_F(HeroTest, AConfirmPopupWithinTheDelaySuppressesTheArrow) {
    stage();
    Vec3 at = heroPos() + Vec3{3, 1, 0};
    shoot(at, at);
    // Set after the release but before the arrow is due: the popup is looked for when the delay
    // ends, while the animation still runs out to idle.
    CommonLib_ToastandDialog::isShowingDialogConfirm(e.world()) = true;
    e.runSeconds(0.5);
    EXPECT_TRUE(arrows().empty());
    EXPECT_EQ(animation(), "IDLE");
}

TEST_F(HeroTest, ThePowerHintShowsWholePercentAndDegreesAndSwitchesTheArrow) {
    stage();
    // Before the shot, as the hint also decides which arrow is fired.
    hero->showHint();
    EXPECT_TRUE(e.find("HeroHud/powerHintPanel") != nullptr);
    // A fill of 0.655 at 10.5 degrees: 65.5 % and 10.5 degrees, rounded up.
    float d = 2 * 2.1f * (0.655f + 2) / 3, r = 10.5f * engine::kDeg2Rad;
    // The bar's rule turned round: 1.4 * (0.655 + 2) is about 3.72 units, or about 3.65 across and
    // 0.68 up. Both readings end in a half, so cutting off the fraction would show 65 and 10.
    Vec3 at = heroPos() + Vec3{d * std::cos(r), d * std::sin(r), 0};
    press(at + Vec3{0, 1, 0});
    moveTo(at);
    e.runFrames(3);
    EXPECT_EQ(hero->powerHint->getText(), "66");
    EXPECT_EQ(hero->angleHint->getText(), "11");
    release(at);
    e.runSeconds(0.5);
    ASSERT_EQ(arrows().size(), 1u);
    // The power arrow is the orange one.
    auto* sprite = arrows()[0]->getComponent<engine::SpriteRenderer>();
    // Little blue is what tells the orange arrow from a white one.
    EXPECT_LT(sprite->color.b, 0.5f);
}

TEST_F(HeroTest, FallingOutFailsTheLevelOnce) {
    stage();
    // Far below the stage, and left to fall for 30 frames so that a failure repeated on each frame
    // would show.
    hero->transform().setPosition({0, -25, 0});
    e.runFrames(30);  // it keeps falling
    EXPECT_TRUE(MainScript::isFail(e.world()));
    EXPECT_LT(heroPos().y, -25);
    size_t fails = 0;
    for (const auto& line : e.world().log().captured())
        fails += line.find("hero fell out with no level controller") != std::string::npos;
    // With no level controller here the hero logs this line when it fails the level, so one line
    // means one failure.
    EXPECT_EQ(fails, 1u);
}

TEST_F(HeroTest, FallingOutAfterAWinDoesNothing) {
    stage();
    // The win has to stand before the hero is moved, or the fall would be judged first.
    MainScript::isWin(e.world()) = true;
    hero->transform().setPosition({0, -25, 0});
    e.runFrames(5);
    EXPECT_FALSE(MainScript::isFail(e.world()));
    EXPECT_FALSE(e.world().log().contains("hero fell out"));
}

// A shot already pending fires after a win, not after a fail.
TEST_F(HeroTest, APendingShotIsDroppedByAFailButNotByAWin) {
    // Both outcomes are set after the release and before the arrow is due. The fail leaves the
    // budget at 6, while the win lets the arrow out and spends one.
    for (bool fail : {true, false}) {
        SCOPED_TRACE(fail ? "fail" : "win");
        stage();
        Vec3 at = heroPos() + Vec3{3, 1, 0};
        shoot(at, at);
        (fail ? MainScript::isFail(e.world()) : MainScript::isWin(e.world())) = true;
        e.runSeconds(0.5);
        EXPECT_EQ(arrows().size(), fail ? 0u : 1u);
        EXPECT_EQ(GameData::getInstance(e.world()).nAnmu, fail ? 6 : 5);
        // The second pass needs a fresh world: the fail flag from the first would drop its shot
        // too.
        newRun();
    }
}

}  // namespace
}  // namespace game::test
