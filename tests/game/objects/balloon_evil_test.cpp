/*
 * Checks what pops a balloon, how it floats, and when its escape fails a level. Pops are observed
 * from outside, as an object that is gone and a count of BallonKilled events. The counter is
 * attached after the scene is loaded and before time runs, so it sees every pop of the test. The
 * hit tests tie the balloon in place, while the escape tests build a level with its controller and
 * let two balloons rise freely.
 */
#include "game/objects/balloon_evil.hpp"

#include <gtest/gtest.h>

#include "../hero/hero_scene.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "game/core/game_data.hpp"
#include "game/level/main_script.hpp"

namespace game::test {
namespace {

using engine::Vec3;

// A balloon from the content's template, tied to the world below it.
std::string tiedBalloon(const std::string& fields = "", const std::string& position = "0,0") {
    // `fields` is the inside of a JSON object, such as "unShootable":true, and `position` is "x,y"
    // with the z of 0 added here. Without the hinge the balloon would float away before a shot
    // arrives.
    return R"({"template":"objects/BalloonEvil","name":"balloon","transform":{"position":[)" +
           position + R"(,0]},"components":[
        {"type":"HingeJoint2D","fields":{"anchor":[0,-0.45]}},
        {"type":"BalloonEvil","fields":{)" +
           fields + R"(}}]})";
}

struct HitCase {
    const char* name;
    const char* tipTag;
    bool tipTrigger;
    float tipHeight;  // 0: the tip leads; 3: it flies over and only the root hits
    bool unShootable;
    bool pops;
};

class BalloonHitTest : public HeroTest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(BalloonHitTest, PopsByTheTipsTagAndTheKindOfContact) {
    const HitCase& c = GetParam();
    // The arrow starts 2 units to the left and flies at 8 units a second without gravity, so it
    // arrives in about a quarter of the second the test runs. The root is tagged bowArrow and only
    // its child carries the tag under test, which separates a hit by the tip from one by the
    // shaft.
    std::string shot =
        std::string(R"({"name":"cloneBow","tag":"bowArrow","transform":{"position":[-2,0,0]},
        "components":[{"type":"Rigidbody2D","fields":{"gravityScale":0,"velocity":[8,0],"mass":1}},
                      {"type":"BoxCollider2D","fields":{"size":[0.6,0.06]}}],
        "children":[{"name":"arrowTip","tag":")") +
        c.tipTag + R"(","transform":{"position":[0.35,)" + std::to_string(c.tipHeight) + R"(,0]},
        "components":[{"type":"CircleCollider2D","fields":{"radius":0.05,"isTrigger":)" +
        (c.tipTrigger ? "true" : "false") + "}}]}]}";
    load("hit",
         R"({"objects":[{"name":"EventManager","components":[{"type":"EventManager"}]},)" +
             tiedBalloon(std::string("\"unShootable\":") + (c.unShootable ? "true" : "false")) +
             "," + shot + "]}");
    EventCounter* pops = countEvents("BallonKilled");
    // A Ref becomes empty when its object is destroyed; a plain pointer would dangle after the
    // pop.
    engine::Ref<engine::GameObject> balloon(e.find("balloon"));
    e.runSeconds(1);
    EXPECT_EQ(!balloon, c.pops);
    EXPECT_EQ(pops->count, c.pops ? 1 : 0);
}

// The shaft alone never pops the balloon, as its tag is bowArrow. unShootable closes only the
// trigger route: a solid tip still pops it. A hammer is the reverse of that tip, popping by
// collision but not by trigger, even when the balloon is shootable.
INSTANTIATE_TEST_SUITE_P(
    Hits, BalloonHitTest,
    ::testing::Values(HitCase{"tipCollides", "arrow", false, 0, false, true},
                      HitCase{"rootOnly", "arrow", false, 3, false, false},
                      HitCase{"tipEntersTrigger", "arrow", true, 0, false, true},
                      HitCase{"unshootableIgnoresTipTrigger", "arrow", true, 0, true, false},
                      HitCase{"unshootablePopsByTipCollision", "arrow", false, 0, true, true},
                      HitCase{"hammerCollides", "heavyhammer", false, 0, false, true},
                      HitCase{"hammerTriggerDoesNot", "heavyhammer", true, 0, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HeroTest, AShotArrowsTipPopsABalloon) {
    // The real arrow from the content, loosed by the hero straight at a balloon.
    stage({tiedBalloon("", "-0.5,-1.2")});
    EventCounter* pops = countEvents("BallonKilled");
    Vec3 at = heroPos() + Vec3{3, 0.05f, 0};
    shoot(at, at);
    e.runSeconds(1);
    EXPECT_EQ(e.find("balloon"), nullptr);
    ASSERT_EQ(pops->count, 1);
    EXPECT_EQ(pops->senders.size(), 1u);
}

TEST_F(HeroTest, ForceDestroyPopsOnceAndAnnouncesOnce) {
    stage({tiedBalloon()});
    EventCounter* pops = countEvents("BallonKilled");
    auto* b = e.find("balloon")->getComponent<BalloonEvil>();
    b->forceDestroy();
    // No frame passes between the two calls, so the second one meets a balloon that is already
    // destroyed but whose component can still be called. It must add neither an event nor a sound.
    b->forceDestroy();
    EXPECT_EQ(pops->count, 1);
    EXPECT_EQ(e.find("balloon"), nullptr);
    EXPECT_EQ(played("balloon"), 1u);
    e.frame();
    EXPECT_FALSE(e.findGameObjectsWithTag("popFx").empty());
}

struct FloatCase {
    float verticalSpeed;
    bool relative;
};

class BalloonFloatTest : public HeroTest, public ::testing::WithParamInterface<FloatCase> {};

TEST_P(BalloonFloatTest, FloatsByTheWorldBelowSpeedOneAndAlongItsAxisFromIt) {
    // Turned a quarter left, its own up is the world's -x.
    load("sky", R"({"objects":[{"template":"objects/BalloonEvil","name":"balloon",
        "transform":{"rotation":90},"components":[{"type":"Rigidbody2D",
        "fields":{"gravityScale":0,"linearDrag":0,"angularDrag":0,"velocity":[0,)" +
                    std::to_string(GetParam().verticalSpeed) + "]}}]}]}");
    auto* rb = e.find("balloon")->getComponent<engine::Rigidbody2D>();
    // Exactly one physics step of 0.02 seconds, so the force is applied once. A vertical speed of
    // 0.99 becomes 0.99 + 20 * 0.02 = 1.39; at 1.0 it stays, and x becomes -0.04.
    e.frame(engine::Time::kFixedDeltaTime);
    engine::Vec2 v = rb->velocity();
    if (GetParam().relative) {
        EXPECT_NEAR(v.x, -2 * 0.02f, 1e-4f);  // floatForce1 along its own up
        EXPECT_NEAR(v.y, GetParam().verticalSpeed, 1e-4f);
    } else {
        EXPECT_NEAR(v.x, 0, 1e-4f);
        EXPECT_NEAR(v.y, GetParam().verticalSpeed + 20 * 0.02f, 1e-4f);  // floatForce0 up
    }
}

// 0.99 and 1.0 pin the limit, with 1 itself on the axis side. -3 shows that the signed speed is
// compared, not its size: a fast fall still gets the world's upward force.
INSTANTIATE_TEST_SUITE_P(Speeds, BalloonFloatTest,
                         ::testing::Values(FloatCase{0.99f, false}, FloatCase{1.0f, true},
                                           FloatCase{-3, false}, FloatCase{4, true}));

// A level with its controller, a hero and two free balloons just under the escape height.
class BalloonEscapeTest : public HeroTest {
  protected:
    void level() {
        std::string free = R"({"template":"objects/BalloonEvil","name":"b%","tag":"enemy",
            "transform":{"position":[%,11.6,0]}})";
        auto balloon = [&](const char* n, const char* x) {
            // Each replace takes the first % left in the copy, so the name must be filled in
            // before the x position.
            std::string s = free;
            s.replace(s.find('%'), 1, n);
            s.replace(s.find('%'), 1, x);
            return s;
        };
        stage({R"({"template":"level/UICanvas","name":"UICanvas"})", balloon("1", "-1"),
               balloon("2", "1")});
        // The escape tests mean something only with a controller registered and the play window
        // current, so both are checked before any balloon moves.
        ASSERT_NE(GameData::getInstance(e.world()).main.get(), nullptr);
        ASSERT_EQ(GameData::lastWindow(e.world()), "game");
    }
};

TEST_F(BalloonEscapeTest, TwoBalloonsEscapingTogetherFailTheLevelOnce) {
    level();
    engine::GameObject* b1 = e.find("b1");
    float lastY = b1->transform().position().y;
    // Steps one frame at a time to catch the exact moment: no failure up to and including the
    // escape height, and the failure already set in the first frame above it.
    while (b1->transform().position().y <= BalloonEvil::kEscapeHeight) {
        ASSERT_FALSE(MainScript::isFail(e.world())) << "failed at " << lastY;
        lastY = b1->transform().position().y;
        e.frame();
    }
    EXPECT_TRUE(MainScript::isFail(e.world()));
    EXPECT_TRUE(MainScript::isPaused(e.world()));
    // Failing sets the paused flag but leaves time running, which is why the balloon goes on
    // rising below.
    EXPECT_FLOAT_EQ(e.world().time().timeScale(), 1);
    EXPECT_EQ(animation(), "sad");
    e.runSeconds(2);
    // Both balloons start at the same height and escape together, yet the sound plays once.
    EXPECT_EQ(played("sad"), 1u);
    EXPECT_TRUE(GameData::getInstance(e.world()).main.as<MainScript>()->menu->activeSelf());
    EXPECT_GT(b1->transform().position().y, 12.5f);  // floats on
}

TEST_F(BalloonEscapeTest, AfterAWinAnEscapeDoesNothing) {
    level();
    MainScript::isWin(e.world()) = true;
    e.runSeconds(3);
    // Shows that the balloon really rose; without it the checks below would also pass for one that
    // never left.
    EXPECT_GT(e.find("b1")->transform().position().y, 12);
    EXPECT_FALSE(MainScript::isFail(e.world()));
    EXPECT_EQ(played("sad"), 0u);
}

// Outside a level's play window (a splash or a menu showing a level behind it) balloons
// escape without failing anything.
TEST_F(BalloonEscapeTest, OutsideThePlayWindowAnEscapeDoesNothing) {
    level();
    // Set after level(), which itself requires the window to be "game".
    GameData::lastWindow(e.world()) = "startSplash";
    e.runSeconds(3);
    EXPECT_GT(e.find("b1")->transform().position().y, 12);
    EXPECT_FALSE(MainScript::isFail(e.world()));
    EXPECT_FALSE(GameData::getInstance(e.world()).main.as<MainScript>()->menu->activeSelf());
    EXPECT_EQ(played("sad"), 0u);
}

TEST_F(BalloonEscapeTest, TheLeavingEffectAppearsWhereTheBalloonWasAtTheLastWholeSecond) {
    level();
    auto* b = e.find("b1")->getComponent<BalloonEvil>();
    e.runSeconds(1.5);
    // Copied before the call below. After 1.5 seconds the last tick was at 1 second, so it lies
    // half a second of rise below the balloon.
    Vec3 tick = b->lastTickPosition();
    EXPECT_LT(tick.y, b->transform().position().y);
    b->onBecameInvisible();
    auto fx = e.findGameObjectsWithTag("invisibleFx");
    ASSERT_EQ(fx.size(), 1u);
    EXPECT_EQ(fx[0]->transform().position(), tick);
    EXPECT_EQ(played("invisible"), 1u);
}

}  // namespace
}  // namespace game::test
