#include <gtest/gtest.h>

#include <cmath>

#include "../hero/hero_scene.hpp"
#include "engine/anim/particle_system.hpp"
#include "engine/physics/hinge_joint2d.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "engine/platform/random.hpp"
#include "engine/time/time.hpp"
#include "game/objects/boat_manager.hpp"
#include "game/objects/star_item.hpp"

namespace game::test {
namespace {

class PropsTest : public HeroTest {};

// The arrows are mirror images at x = -0.1 and 0.1, so they fall alike and reach the star's rim in
// the same step, at a height of about 0.34. The zone, spanning x from 0.1 to 0.3, overlaps the
// star from the beginning.
TEST_F(PropsTest, AStarIsTakenOnceByTwoArrowsInOneStepAndIgnoresTriggers) {
    load("star", R"({"objects":[
      {"name":"EventManager","components":[{"type":"EventManager"}]},
      {"name":"star","components":[{"type":"CircleCollider2D","fields":{"radius":0.3,"isTrigger":true}},
        {"type":"StarItem","fields":{"effect":{"template":"objects/StarEffect"},
          "audioList":[{"asset":"sound/starpick"}]}}]},
      {"name":"zone","transform":{"position":[0.2,0,0]},"components":[
        {"type":"Rigidbody2D","fields":{"gravityScale":0}},
        {"type":"BoxCollider2D","fields":{"size":[0.2,0.2],"isTrigger":true}}]},
      {"name":"a1","tag":"arrow","transform":{"position":[-0.1,0.6,0]},"components":[
        {"type":"Rigidbody2D","fields":{"mass":1}},{"type":"CircleCollider2D","fields":{"radius":0.05}}]},
      {"name":"a2","tag":"arrow","transform":{"position":[0.1,0.6,0]},"components":[
        {"type":"Rigidbody2D","fields":{"mass":1}},{"type":"CircleCollider2D","fields":{"radius":0.05}}]}]})");
    EventCounter* stars = countEvents("StarTrigger");
    // Long enough for the zone's overlap to be noticed, but too short for the arrows to arrive.
    e.runFrames(3);
    EXPECT_NE(e.find("star"), nullptr);  // the trigger beside it does not take it
    EXPECT_EQ(stars->count, 0);
    e.runSeconds(0.5);
    EXPECT_EQ(stars->count, 1);
    EXPECT_EQ(e.find("star"), nullptr);
    // Counted over all objects, because a lookup by name could not tell one effect from two.
    int effects = 0;
    for (auto& go : e.objects())
        if (go->isAlive() && go->name() == "StarEffect(Clone)") ++effects;
    EXPECT_EQ(effects, 1);
    e.runSeconds(1.5);
    effects = 0;
    for (auto& go : e.objects())
        if (go->isAlive() && go->name() == "StarEffect(Clone)") ++effects;
    EXPECT_EQ(effects, 0);  // the effect ends itself
}

TEST_F(PropsTest, ABoatSteersBackToItsStartAndStopsWithinATenth) {
    load("boat", R"({"objects":[{"name":"boat","components":[{"type":"BoatManager"}]}]})");
    e.runFrames(2);
    // Moved only after two frames, so that the boat's start is x = 0 and not 0.3. It then steers
    // back and rests at 0.1, the edge of its tolerance, instead of at 0.
    e.find("boat")->transform().setPosition({0.3f, 0, 0});
    e.runSeconds(1);
    EXPECT_NEAR(e.find("boat")->transform().position().x, 0.1f, 0.006f);
    // A second run shows that the boat holds still there and does not creep on.
    e.runSeconds(1);
    EXPECT_NEAR(e.find("boat")->transform().position().x, 0.1f, 0.006f);
}

TEST_F(PropsTest, ABoatDropsACargoOnADrawOfZeroEveryFiveSeconds) {
    e.world().service<engine::Random>().script({3});  // first period: no drop
    load("cargo", R"({"objects":[{"name":"boat","components":[{"type":"BoatManager"}],"children":[
      {"name":"crate","transform":{"position":[0,0.5,0]},"components":[
        {"type":"Rigidbody2D","fields":{"mass":1}},{"type":"BoxCollider2D","fields":{"size":[0.3,0.3]}},
        {"type":"HingeJoint2D"}]}]}]})");
    e.runSeconds(1);
    EXPECT_NE(e.find("boat/crate"), nullptr);
    e.world().service<engine::Random>().script({0, 0});  // the next period drops the one child
    e.runSeconds(4.1);
    EXPECT_EQ(e.find("boat/crate"), nullptr);
    engine::GameObject* crate = e.find("crate");
    ASSERT_NE(crate, nullptr);
    EXPECT_FALSE(crate->getComponent<engine::HingeJoint2D>()->enabled());
    e.runSeconds(1);
    EXPECT_LT(crate->transform().position().y, 0);  // falls
}

// The comparison is strict: an object exactly at -5 stays, one at -5.01 goes.
TEST_F(PropsTest, DestroyOutCameraGoesBelowItsLineOnly) {
    load("fall", R"({"objects":[
      {"name":"at","transform":{"position":[0,-5,0]},"components":[{"type":"DestroyOutCamera"}]},
      {"name":"below","transform":{"position":[0,-5.01,0]},"components":[{"type":"DestroyOutCamera"}]}]})");
    e.runFrames(2);
    EXPECT_NE(e.find("at"), nullptr);
    EXPECT_EQ(e.find("below"), nullptr);
}

TEST_F(PropsTest, AKillZoneRemovesWhateverEntersIt) {
    load("zone", R"({"objects":[
      {"name":"zone","components":[{"type":"BoxCollider2D","fields":{"size":[4,0.5],"isTrigger":true}},
        {"type":"AutoDestroyZone"}]},
      {"name":"rock","transform":{"position":[0,1,0]},"components":[
        {"type":"Rigidbody2D","fields":{"mass":1}},{"type":"CircleCollider2D","fields":{"radius":0.1}}]}]})");
    // The rock's lower edge starts at 0.9 and the zone's upper edge is at 0.25, so it has to fall
    // 0.65 to enter, well within a second.
    e.runSeconds(1);
    EXPECT_EQ(e.find("rock"), nullptr);
}

TEST_F(PropsTest, TheSineAnimatorFollowsRealTimeAlsoWhilePaused) {
    load("sine", R"({"objects":[{"name":"bob","transform":{"position":[0,2,0]},"components":[
      {"type":"LinearAnimatior","fields":{"posY":true,"posYampl":0.5,"posYfreq":3.14159265}}]}]})");
    e.world().time().setTimeScale(0);
    float low = 1e9f, high = -1e9f;
    for (int i = 0; i < 150; ++i) {
        e.frame();
        float y = e.find("bob")->transform().position().y;
        low = std::min(low, y);
        high = std::max(high, y);
    }
    e.world().time().setTimeScale(1);
    EXPECT_NEAR(low, 1.5f, 0.01f);
    EXPECT_NEAR(high, 2.5f, 0.01f);
}

TEST_F(PropsTest, AStopEffectStopsItsParticlesThenRemovesTheObject) {
    load("fx", R"({"objects":[{"name":"fx","components":[
      {"type":"ParticleSystem","fields":{"loop":true}},
      {"type":"StopEffect","fields":{"effect":{"ref":"fx","component":"ParticleSystem"},"time":0.5,"delayToDestroy":1}}]}]})");
    auto* ps = e.find("fx")->getComponent<engine::ParticleSystem>();
    e.runSeconds(0.4);
    EXPECT_TRUE(ps->isPlaying());
    e.runSeconds(0.2);
    EXPECT_FALSE(ps->isPlaying());
    ASSERT_NE(e.find("fx"), nullptr);
    // The total is now 1.6 s, past the stop at 0.5 s plus the delay of 1 s.
    e.runSeconds(1);
    EXPECT_EQ(e.find("fx"), nullptr);
}

}  // namespace
}  // namespace game::test
