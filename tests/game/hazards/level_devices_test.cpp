/*
 * Loads small JSON scenes into the game engine, runs them for frames or seconds, and checks how
 * saucers, doors, lights, launchers and tweens react. Each stage string puts the device at or near
 * the origin with whatever will touch it, so a test loads the stage, lets time pass, and reads
 * positions, colours, clones and log lines back. Timed behaviour is pinned by sampling just before
 * and just after the expected moment. The checks therefore depend on the order and the sum of the
 * run calls, and changing one shifts those after it.
 */
#include <gtest/gtest.h>

#include "../core/game_test_fixture.hpp"
#include "engine/physics/box_collider2d.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/time/time.hpp"
#include "game/hazards/fire_control.hpp"
#include "game/hazards/light_alert.hpp"
#include "game/hazards/lock_door.hpp"
#include "game/hazards/shot_ball_machine.hpp"
#include "game/hazards/ufo.hpp"

namespace game::test {
namespace {

// Spawned objects are found by their clone name and complaints by a fragment of the log text, so
// renaming a template or rewording a message breaks the tests that count them.
class DeviceTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        // Written after the base SetUp so that this scale is the last one set. The delays in the
        // tests are plain seconds and need game time to run one to one.
        e.world().time().setTimeScale(1);
    }
    // Clones of a template in the scene (named "<name>(Clone)").
    int countNamed(const std::string& name) { return static_cast<int>(clones(name).size()); }
    // The pointers are borrowed from the engine's object list, so they must not be kept past a
    // load or the object's destruction. Objects that are dead or whose home is not the scene are
    // skipped, which keeps templates out of the counts.
    std::vector<engine::GameObject*> clones(const std::string& name) {
        std::vector<engine::GameObject*> out;
        for (auto& go : e.objects())
            if (go->isAlive() && go->home() == engine::ObjectHome::Scene &&
                go->name() == name + "(Clone)")
                out.push_back(go.get());
        return out;
    }
    // Counts log entries, not occurrences: an entry holding the fragment twice adds one. Tests
    // that load several stages and expect an exact count clear the log before each load.
    int logged(const std::string& fragment) {
        int n = 0;
        for (const auto& l : e.world().log().captured())
            if (l.find(fragment) != std::string::npos) ++n;
        return n;
    }
};

// A saucer at the origin patrolling to x 4 in 4 s legs, and a box that can be thrown at it.
std::string ufoStage(const std::string& fields = R"("goHere":{"ref":"far"})") {
    // The caller's fields are pasted last inside the UFO's field object, right after a comma, so
    // they must not be empty. The rock starts unsimulated and stays parked under the floor until a
    // test needs it.
    return R"({"objects":[
      {"name":"far","transform":{"position":[4,0,0]}},
      {"name":"ufo","tag":"ufo","components":[
        {"type":"Rigidbody2D","fields":{"bodyType":"Kinematic"}},
        {"type":"BoxCollider2D","fields":{"size":[1,0.4]}},
        {"type":"UFO","fields":{"ammo":{"template":"objects/UfoAmmo"},"smoke":{"template":"objects/Smoke"},
          "AmmoPos":{"ref":"ufo/ammoPos"},"AmmoSize":2,)" +
           fields + R"(}}],
       "children":[{"name":"ammoPos","transform":{"position":[0,-1,0]}}]},
      {"name":"floor","transform":{"position":[0,-2,0]},"components":[
        {"type":"BoxCollider2D","fields":{"size":[20,0.2]}}]},
      {"name":"rock","transform":{"position":[0,-3,0]},"components":[
        {"type":"Rigidbody2D","fields":{"mass":1,"gravityScale":0,"simulated":false}},
        {"type":"CircleCollider2D","fields":{"radius":0.1}}]}]})";
}

TEST_F(DeviceTest, AUfoHaltsOnABumpDropsItsLoadAndGoesOnAfterTwoSeconds) {
    load("ufo", ufoStage());
    engine::Transform& t = e.find("ufo")->transform();
    auto* ufo = e.find("ufo")->getComponent<UFO>();
    e.runSeconds(1);
    EXPECT_GT(t.position().x, 0.1f);
    // The rock is thrown up at the saucer from just below it.
    engine::GameObject* rock = e.find("rock");
    // The rock's top is then at -0.3 and the saucer's underside at -0.2. At 4 units a second the
    // 0.1 gap closes in about 0.025 s, well within the 30 frames allowed below.
    rock->transform().setPosition({t.position().x, -0.4f, 0});
    rock->getComponent<engine::Rigidbody2D>()->setSimulated(true);
    rock->getComponent<engine::Rigidbody2D>()->setVelocity({0, 4});
    for (int i = 0; i < 30 && !ufo->isAttack; ++i) e.frame();
    ASSERT_TRUE(ufo->isAttack);
    float halted = t.position().x;
    // Times since the bump: at 0.25 s nothing has dropped, at 0.35 s one load has, at 2.25 s the
    // saucer still waits and at 2.45 s it is free. That brackets the drop at 0.3 s and the end of
    // the halt at 2.3 s, so the two delays run one after the other.
    e.runSeconds(0.25);
    EXPECT_FLOAT_EQ(t.position().x, halted);
    EXPECT_EQ(countNamed("UfoAmmo"), 0);
    e.runSeconds(0.1);
    ASSERT_EQ(countNamed("UfoAmmo"), 1);  // 0.3 s after the bump
    engine::GameObject* ammo = clones("UfoAmmo").front();
    EXPECT_FLOAT_EQ(ammo->transform().localScale().x, 2);
    e.runSeconds(1.9);
    EXPECT_FLOAT_EQ(t.position().x, halted);
    EXPECT_TRUE(ufo->isAttack);
    e.runSeconds(0.2);
    EXPECT_FALSE(ufo->isAttack);
    e.runSeconds(0.5);
    EXPECT_GT(t.position().x, halted);  // patrolling again from where it halted
}

TEST_F(DeviceTest, FireDamagesAUfoOnceEveryThreeSecondsUntilItIsSpent) {
    load("ufo", ufoStage(R"("goHere":{"ref":"far"},"health":2)"));
    engine::Transform& t = e.find("ufo")->transform();
    auto* ufo = e.find("ufo")->getComponent<UFO>();
    e.runSeconds(0.5);
    // The damage is called directly, without a fire in the scene, so the moment of the hit is
    // known exactly. Shot and smoke are expected before another frame runs.
    ufo->TakeDamage(1, t.position());     // as fire deals it
    EXPECT_EQ(countNamed("UfoAmmo"), 1);  // the counter-shot at once
    ASSERT_EQ(countNamed("Smoke"), 1);
    EXPECT_NE(t.find("Smoke(Clone)"), nullptr);  // it travels with the saucer
    e.runSeconds(1);
    ufo->TakeDamage(1, t.position());  // inside the 3 s: ignored entirely
    EXPECT_EQ(countNamed("UfoAmmo"), 1);
    EXPECT_EQ(countNamed("Smoke"), 1);
    // This makes 2.9 s since the first hit, and the next run makes 3.1 s. Health falls between the
    // two, so the loss comes at the end of the 3 s and the ignored hit at 1 s neither restarts the
    // wait nor adds to it.
    e.runSeconds(1.9);
    EXPECT_EQ(ufo->health, 2);
    e.runSeconds(0.2);
    EXPECT_EQ(ufo->health, 1);
    ufo->TakeDamage(1, t.position());
    e.runSeconds(3.1);
    EXPECT_EQ(ufo->health, 0);
    float x = t.position().x;
    e.runSeconds(1);
    EXPECT_FLOAT_EQ(t.position().x, x);  // spent: the patrol is killed
    // The count is taken just before the last hit because earlier hits have already left ammo
    // behind. Only a difference would show that a spent saucer still shoots.
    int shots = countNamed("UfoAmmo");
    ufo->TakeDamage(1, t.position());
    EXPECT_EQ(countNamed("UfoAmmo"), shots);
}

TEST_F(DeviceTest, AFireOnTheUfosWayDamagesItAndItsHealthDropsThreeSecondsLater) {
    std::string stage = ufoStage(R"("goHere":{"ref":"far"},"health":2)");
    // The last "]}" closes the objects array, so the fire goes in as its final element, and the
    // text needs its leading comma. Changing how ufoStage ends would move this insertion point.
    stage.insert(stage.rfind("]}"),
                 R"(,{"name":"fire","tag":"fire","transform":{"position":[1.2,0,0]},
        "components":[{"type":"Rigidbody2D","fields":{"gravityScale":0}},
                      {"type":"CircleCollider2D","fields":{"radius":0.2,"isTrigger":true}},
                      {"type":"FireControl"}]})");
    load("fire", stage);
    auto* ufo = e.find("ufo")->getComponent<UFO>();
    int frames = 0;
    // The fire's left edge is at 1.0 and the saucer's right edge starts at 0.5, so they meet when
    // the saucer has moved about 0.5. The frame limit keeps a miss from looping forever, and the
    // assertion after it reports one.
    for (; frames < 240 && !ufo->isDamaging; ++frames) e.frame();
    ASSERT_TRUE(ufo->isDamaging);  // the fire reached it on its patrol
    EXPECT_EQ(countNamed("Smoke"), 1);
    EXPECT_GE(countNamed("UfoAmmo"), 1);  // shot back at once
    EXPECT_EQ(ufo->health, 2);
    e.runSeconds(2.9);
    EXPECT_EQ(ufo->health, 2);
    e.runSeconds(0.2);
    EXPECT_EQ(ufo->health, 1);
    EXPECT_FALSE(ufo->isDamaging);
}

TEST_F(DeviceTest, AUfoWithNoPathOrALegOfNoTimeLogsAndHovers) {
    for (const char* fields : {R"("speed":4)", R"("goHere":{"ref":"far"},"speed":0)"}) {
        // Without this the second case could also count the first one's message and fail the exact
        // count of one.
        e.world().log().clearCaptured();
        load("still", ufoStage(fields));
        e.runSeconds(1);
        EXPECT_FLOAT_EQ(e.find("ufo")->transform().position().x, 0) << fields;
        EXPECT_EQ(logged("UFO \"ufo\""), 1) << fields;
    }
}

// Two doors sliding up when opened, each with a "Light" child; the key has one too.
std::string doorStage(const std::string& keyName, const std::string& key = R"({"ref":"key"})") {
    // The end value repeats the door's own x and changes y to 2, so the slide is straight up. With
    // autoPlay off, the door stays put until something starts its tween.
    auto door = [](const std::string& name, float x) {
        return R"({"name":")" + name + R"(","transform":{"position":[)" + std::to_string(x) +
               R"(,0,0]},"components":[{"type":"TweenAnimation","fields":{"animationType":"Move",
                 "endValue":[)" +
               std::to_string(x) +
               R"(,2,0],"duration":0.5,"autoPlay":false}}],
               "children":[{"name":"Light","components":[{"type":"SpriteRenderer","fields":{"color":[1,0,0,1]}}]}]})";
    };
    // keyName names the body that drops onto the lock, while key is the raw JSON of the Key field,
    // so "null" leaves it unset. With keyName "key" two objects share that name: the one at x 5,
    // which has the light, and the falling one.
    return R"({"objects":[)" + door("door1", -0.3f) + "," + door("door2", 0.3f) + R"(,
      {"name":"lock","components":[{"type":"BoxCollider2D","fields":{"size":[1,0.2]}},
        {"type":"LockDoor","fields":{"door1":{"ref":"door1"},"door2":{"ref":"door2"},"Key":)" +
           key + R"(}}]},
      {"name":"key","transform":{"position":[5,0,0]},"children":[{"name":"Light","components":[
        {"type":"SpriteRenderer","fields":{"color":[1,1,0,1]}}]}]},
      {"name":")" +
           keyName +
           R"(","transform":{"position":[0,1,0]},"components":[
        {"type":"Rigidbody2D","fields":{"mass":1}},{"type":"BoxCollider2D","fields":{"size":[0.3,0.3]}}]}]})";
}

TEST_F(DeviceTest, ADoorOpensForItsKeyOnly) {
    for (bool right : {true, false}) {
        load("door", doorStage(right ? "key" : "stone"));
        // Has to cover both the fall onto the lock and the 0.5 s slide, or the doors are measured
        // midway.
        e.runSeconds(1.5);
        auto light = [&](const std::string& path) {
            return e.find(path.substr(0, path.find('/')))
                ->transform()
                .find("Light")
                ->gameObject()
                ->getComponent<engine::SpriteRenderer>()
                ->color;
        };
        // The lock opens by its collider being switched off, so for the stone it has to remain
        // enabled.
        EXPECT_EQ(!e.find("lock")->getComponent<engine::BoxCollider2D>()->enabled(), right);
        EXPECT_NEAR(e.find("door1")->transform().position().y, right ? 2 : 0, 1e-3);
        EXPECT_NEAR(e.find("door2")->transform().position().y, right ? 2 : 0, 1e-3);
        for (const char* o : {"door1", "door2"})
            EXPECT_EQ(light(o) == engine::Color::black(), right) << o;
        // The key's own light: the object named "key" in the scene is the one the field names.
        EXPECT_EQ(light("key") == engine::Color::black(), right);
    }
}

TEST_F(DeviceTest, ADoorWithNoKeyLogsAndStaysLocked) {
    // The falling body is still called "key", so this also shows that the name alone opens nothing
    // while the field is unset.
    load("nokey", doorStage("key", "null"));
    e.runSeconds(1.5);
    EXPECT_EQ(logged("has no Key"), 1);
    EXPECT_TRUE(e.find("lock")->getComponent<engine::BoxCollider2D>()->enabled());
}

TEST_F(DeviceTest, AWarningLightBlinksOnceASecondUntilPaintedBlack) {
    // The three start colours cover the cases: red alternates with grey, grey alternates with
    // itself and so looks steady, and black makes the light inactive from the start.
    load("lights", R"({"objects":[
      {"name":"red","components":[{"type":"SpriteRenderer","fields":{"color":[1,0,0,1]}},{"type":"LightAlert"}]},
      {"name":"grey","components":[{"type":"SpriteRenderer","fields":{"color":[0.5,0.5,0.5,1]}},{"type":"LightAlert"}]},
      {"name":"dark","components":[{"type":"SpriteRenderer","fields":{"color":[0,0,0,1]}},{"type":"LightAlert"}]}]})");
    auto color = [&](const char* n) {
        return e.find(n)->getComponent<engine::SpriteRenderer>()->color;
    };
    const engine::Color red{1, 0, 0, 1}, grey{0.5f, 0.5f, 0.5f, 1};
    e.runFrames(2);
    EXPECT_EQ(color("red"), grey);  // grey in its first second
    e.runSeconds(1);
    EXPECT_EQ(color("red"), red);
    e.runSeconds(1);
    EXPECT_EQ(color("red"), grey);
    EXPECT_EQ(color("grey"), grey);
    EXPECT_FALSE(e.find("dark")->getComponent<LightAlert>()->isActive);
    // Green is neither the start colour nor the blink grey, so the blinking has nothing to swap
    // and leaves it alone. Painting black afterwards still switches the light off within one
    // frame, so the colour is still being watched.
    e.find("red")->getComponent<engine::SpriteRenderer>()->color = {0, 1, 0, 1};
    e.runSeconds(2);
    EXPECT_EQ(color("red"), (engine::Color{0, 1, 0, 1}));  // a third colour stays
    e.find("red")->getComponent<engine::SpriteRenderer>()->color = engine::Color::black();
    e.frame();
    EXPECT_FALSE(e.find("red")->getComponent<LightAlert>()->isActive);
}

TEST_F(DeviceTest, AStreetLightBreaksForAnArrowTipOnly) {
    load("street", R"({"objects":[
      {"name":"lamp","components":[{"type":"SpriteRenderer","fields":{"color":[1,1,0,1]}}]},
      {"name":"light","components":[{"type":"BoxCollider2D","fields":{"size":[1,1],"isTrigger":true}},
        {"type":"LightRoadManager","fields":{"bongDen":{"ref":"lamp","component":"SpriteRenderer"}}}]},
      {"name":"shaft","tag":"bowArrow","transform":{"position":[0,1,0]},"components":[
        {"type":"Rigidbody2D","fields":{"mass":1}},{"type":"BoxCollider2D","fields":{"size":[0.2,0.2]}}]}]})");
    e.runSeconds(1);
    ASSERT_NE(e.find("light"), nullptr);  // an arrow's body does not count
    engine::GameObject* shaft = e.find("shaft");
    shaft->setTag("arrow");
    // Lifted back above the trigger, whose top is at 0.5, and stopped, so the same body enters it
    // afresh under its new tag.
    shaft->transform().setPosition({0, 1.5f, 0});
    shaft->getComponent<engine::Rigidbody2D>()->setVelocity({0, 0});
    e.runSeconds(1);
    EXPECT_EQ(e.find("light"), nullptr);
    // The lamp is an object of its own, so it outlives the destroyed light and can still be read
    // here.
    EXPECT_EQ(e.find("lamp")->getComponent<engine::SpriteRenderer>()->color,
              engine::Color::black());
}

std::string launcher(const std::string& fields) {
    // The comma is added only when there are extra fields, since a trailing one would make the
    // JSON invalid.
    return R"({"objects":[{"name":"launcher","components":[{"type":"ShotBallMachine","fields":{
        "ball":{"template":"objects/Ball"},"size":2)" +
           (fields.empty() ? "" : "," + fields) + "}}]}]}";
}

TEST_F(DeviceTest, TheLauncherShootsOnTheWholeSecondsOfLevelTime) {
    load("balls", launcher(""));
    e.runFrames(2);
    EXPECT_EQ(countNamed("Ball"), 1);  // in the first frame
    // Shots fall at 0, 1 and 2 s, which makes three balls by 2.1 s. The extra 0.1 s keeps the
    // check clear of the whole second.
    e.runSeconds(2.1);
    EXPECT_EQ(countNamed("Ball"), 3);
    engine::GameObject* ball = clones("Ball").back();
    EXPECT_FLOAT_EQ(ball->transform().localScale().x, 2);
    e.runFrames(10);
    EXPECT_GT(ball->getComponent<engine::Rigidbody2D>()->velocity().y, 0);  // thrown up

    // With a start time of 5 and a period of 2, the shots are due at 5 and 7 s: none at 4.9, one
    // at 5.1, two at 7.1. The count of zero also relies on the new load having removed the earlier
    // balls.
    load("late", launcher(R"("time":5,"delaySHot":2)"));
    e.runSeconds(4.9);
    EXPECT_EQ(countNamed("Ball"), 0);
    e.runSeconds(0.2);
    EXPECT_EQ(countNamed("Ball"), 1);
    e.runSeconds(2);
    EXPECT_EQ(countNamed("Ball"), 2);
}

TEST_F(DeviceTest, ALauncherWithAZeroPeriodLogsAndShootsOnceASecond) {
    load("flood", launcher(R"("delaySHot":0)"));
    // Shots at 0 and 1 s give two balls, so a zero period acts as one second instead of flooding
    // the scene, and the complaint is not repeated per shot.
    e.runSeconds(1.5);
    EXPECT_EQ(countNamed("Ball"), 2);
    EXPECT_EQ(logged("delaySHot 0"), 1);
}

TEST_F(DeviceTest, ATweenOfNoTimeLogsOnceAndJumpsToItsEnd) {
    // Covers both zero and a negative duration, as the rule is "above 0" and not merely "not 0".
    for (float d : {0.0f, -1.0f}) {
        e.world().log().clearCaptured();
        load("snap", R"({"objects":[{"name":"door","components":[{"type":"TweenAnimation","fields":{
            "animationType":"Move","endValue":[0,2,0],"duration":)" +
                         std::to_string(d) + "}}]}]}");
        e.runFrames(3);
        EXPECT_NEAR(e.find("door")->transform().position().y, 2, 1e-4) << d;
        EXPECT_EQ(logged("is not above 0"), 1) << d;
    }
}

}  // namespace
}  // namespace game::test
