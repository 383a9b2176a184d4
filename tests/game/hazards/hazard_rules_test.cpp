/*
 * Plays hazards such as bombs, rockets, fires, a grinder and a ball launcher in small simulated
 * scenes and checks the state they leave after set times. The stage helper puts an event manager
 * and the ground in front of a test's own objects, and the test then advances the engine by frames
 * or seconds. Expected values are worked out from positions, masses and the physics step, so
 * moving an object or changing a size usually means working them out again. Where the outcome
 * hangs on random draws, the test scripts them in the order the code takes them. Objects that may
 * be destroyed along the way are mostly watched through engine::Ref or looked up again by name.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "../core/game_test_fixture.hpp"
#include "engine/anim/particle_system.hpp"
#include "engine/physics/box_collider2d.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "engine/platform/random.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/time/time.hpp"
#include "game/hazards/bomb.hpp"
#include "game/hazards/fire_control.hpp"
#include "game/hazards/glass_item.hpp"
#include "game/hazards/rocket.hpp"
#include "game/hazards/switch_rocket.hpp"

namespace game::test {
namespace {

std::string at(float x, float y) {
    // The result is a bare "transform" member without a trailing comma, so callers add the comma
    // when more members follow.
    return R"("transform":{"position":[)" + std::to_string(x) + "," + std::to_string(y) + ",0]}";
}

// A floating evil balloon held in place by a hinge to the world.
std::string balloon(const std::string& name, const std::string& tag, float x, float y) {
    return R"({"template":"objects/BalloonEvil","name":")" + name + R"(","tag":")" + tag + R"(",)" +
           at(x, y) + R"(,"components":[{"type":"HingeJoint2D","fields":{"anchor":[0,-0.45]}}]})";
}

std::string crate(const std::string& name, float x, float y, const std::string& tag = "Untagged",
                  const std::string& fields = R"("gravityScale":0)") {
    // The fields argument replaces the default text as a whole. A caller that passes just "mass":1
    // therefore gets a crate that falls, and one that must float has to repeat "gravityScale":0.
    return R"({"name":")" + name + R"(","tag":")" + tag + R"(",)" + at(x, y) +
           R"(,"components":[{"type":"Rigidbody2D","fields":{)" + fields + R"(}},
             {"type":"BoxCollider2D","fields":{"size":[0.2,0.2]}}]})";
}

// A breakable block of the given tag at its first level.
std::string block(const std::string& name, const std::string& tag, float x, float y) {
    // No bodyType is given and the mass is 1, so this block can fall and rest on things. It is 0.6
    // wide and 0.3 high, which the resting heights in the tests depend on.
    return R"({"name":")" + name + R"(","tag":")" + tag + R"(",)" + at(x, y) + R"(,"components":[
        {"type":"SpriteRenderer","fields":{"sprite":{"asset":"sprites/block_wood"},
          "drawMode":"Sliced","size":[0.6,0.3]}},
        {"type":"BoxCollider2D","fields":{"size":[0.6,0.3]}},
        {"type":"Rigidbody2D","fields":{"mass":1}},
        {"type":"GlassItem","fields":{"lv4":{"asset":"sprites/block_wood"},
          "lv3":{"asset":"sprites/block_wood_lv3"},"lv2":{"asset":"sprites/block_wood_lv2"},
          "lv1":{"asset":"sprites/block_wood_lv1"},"MaxCrashPicece":4}}]})";
}

// The box is 0.4 high and centred at y -2, so its top is at -1.8. Start heights near -1.6 in the
// tests are chosen against that surface.
const std::string kGround = R"({"name":"ground","tag":"ground","transform":{"position":[0,-2,0]},
    "components":[{"type":"BoxCollider2D","fields":{"size":[30,0.4]}}]})";

class HazardRuleTest : public GameTest {
  protected:
    // The base set-up has to run first, because the following lines use the world it provides. The
    // time scale of 1 makes seconds run in a test equal seconds of game time.
    void SetUp() override {
        GameTest::SetUp();
        e.world().time().setTimeScale(1);
        e.world().service<engine::Random>().seed(7);
    }
    // A test may call this several times to play one case after another. It does not seed the
    // random service again; that happens once in SetUp.
    void stage(const std::vector<std::string>& objects) {
        std::string json =
            R"({"objects":[{"name":"EventManager","components":[{"type":"EventManager"}]},)" +
            kGround;
        for (const auto& o : objects) json += "," + o;
        load("rules", json + "]}");
    }
    // Null stands for both an absent object and an absent component, so a direct dereference is
    // fit only for objects known to be alive.
    template <class T>
    T* comp(const std::string& name) {
        engine::GameObject* go = e.find(name);
        return go ? go->getComponent<T>() : nullptr;
    }
    // Live scene objects of a name, active or not.
    std::vector<engine::GameObject*> named(const std::string& name) {
        std::vector<engine::GameObject*> out;
        for (auto& go : e.objects())
            if (go->isAlive() && go->home() == engine::ObjectHome::Scene && go->name() == name)
                out.push_back(go.get());
        return out;
    }
    // Two objects of the same name count as not shown, just like none at all, so an accidental
    // duplicate cannot pass for a visible object.
    bool shown(const std::string& name) {
        auto all = named(name);
        return all.size() == 1 && all.front()->activeSelf();
    }
    // Runs frame by frame until `done` holds, at most `seconds`.
    template <class F>
    bool runUntil(F done, double seconds) {
        // Seconds are turned into frames at 60 per second, so 0.5 gives 30 frames. The condition
        // is tested before each frame and once more after the last, which lets a result reached in
        // the final frame still count.
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (done()) return true;
            e.frame();
        }
        return done();
    }
};

// A blast at (3, 1), off the world origin: what it pops, which way it pushes the others, and
// which way it pushes the blasting object itself.
struct BlastCase {
    // Besides choosing the blaster that is built, this text becomes the suffix of the test's name.
    const char* kind;
    bool popsByName;  // a balloon that is not tagged "enemy" but is named "...balloon..."
    int ownPushes;    // the blaster's own body is pushed once (bomb) or once per collider (rocket)
};

class BlastRuleTest : public HazardRuleTest, public ::testing::WithParamInterface<BlastCase> {};

TEST_P(BlastRuleTest, PopsPushesOthersAwayFromItAndItselfAwayFromTheOrigin) {
    const BlastCase& c = GetParam();
    const std::string body = R"({"type":"Rigidbody2D","fields":{"mass":1,"gravityScale":0}})";
    // The bomb comes from its template with a body added, while the rocket is put together by hand
    // and gets a collider of its own. That collider counts among the rocket's pushes below.
    std::string blaster =
        c.kind == std::string("bomb")
            ? R"({"template":"objects/Bomb","name":"blaster",)" + at(3, 1) + R"(,"components":[)" +
                  body + "]}"
            : R"({"name":"blaster","tag":"bomb",)" + at(3, 1) + R"(,"components":[)" + body +
                  R"(,{"type":"BoxCollider2D","fields":{"size":[0.4,0.15]}},{"type":"Rocket"}]})";
    // The crate lies at (-0.6, -0.5) from the blast but at positive coordinates in the world. A
    // push away from the blast gives it two negative velocity components, and a push away from the
    // origin would give two positive ones.
    stage({blaster, balloon("enemyOne", "enemy", 2.4f, 1.3f),
           balloon("my balloon", "Untagged", 3.0f, 1.7f), crate("crate", 2.4f, 0.5f)});
    // A Ref tests false once its object is destroyed, so both balloons can be checked after they
    // have popped.
    engine::Ref<engine::GameObject> enemy(e.find("enemyOne"));
    engine::Ref<engine::GameObject> named(e.find("my balloon"));
    if (c.kind == std::string("bomb"))
        comp<Bomb>("blaster")->forceDestroy();
    else
        comp<Rocket>("blaster")->moveComplete();  // the end of its path
    ASSERT_TRUE(runUntil([&] { return !enemy; }, 4)) << "the blast pops a balloon tagged enemy";
    // Two more frames give the second balloon time to go as well before its survival is judged.
    e.runFrames(2);
    EXPECT_EQ(!named, c.popsByName);

    engine::Vec2 v = comp<engine::Rigidbody2D>("crate")->velocity();
    EXPECT_LT(v.x, 0) << "pushed away from the blast at (3, 1), not from the origin";
    EXPECT_LT(v.y, 0);

    // 1000 * (1 - |(3, 1)| / 9) for one physics step on 1 kg, along (3, 1).
    const float onePush = 1000 * (1 - std::sqrt(10.0f) / 9) * 0.02f;
    engine::Vec2 own = comp<engine::Rigidbody2D>("blaster")->velocity();
    // The tolerance grows with the number of pushes, since the error of a single push adds up.
    EXPECT_NEAR(own.length(), onePush * c.ownPushes, 0.1f * c.ownPushes);
    // The angle is checked apart from the length, so a push of the right strength in the wrong
    // direction still fails.
    EXPECT_NEAR(std::atan2(own.y, own.x), std::atan2(1.0f, 3.0f), 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Kinds, BlastRuleTest,
                         ::testing::Values(BlastCase{"bomb", true, 1},
                                           // its own box, the two balloons and the crate
                                           BlastCase{"rocket", false, 4}),
                         [](const auto& info) { return std::string(info.param.kind); });

// The homing bomb flies left from (0.5, 0) towards the hero; a pebble from above arms it, then
// a body tagged "arrow" strikes it head on through a child collider of the given tag.
struct StrikeCase {
    const char* colliderTag;
    bool stops;
};

class HomingStrikeTest : public HazardRuleTest, public ::testing::WithParamInterface<StrikeCase> {};

TEST_P(HomingStrikeTest, AnArrowStopsTheFlightUnlessItsColliderIsTaggedGround) {
    // The bomb covers about one unit per second to the left, so it is under the pebble at x 0
    // after about half a second. The striker comes the other way at the same speed, which closes
    // the gap of 3.8 at 2 units per second.
    stage({R"({"name":"hero",)" + at(-3.5f, 0) + "}",
           R"({"template":"objects/SmartBomb","name":"smart",)" + at(0.5f, 0) + "}",
           crate("pebble", 0, 0.8f, "Untagged", R"("gravityScale":0,"velocity":[0,-1])"),
           R"({"name":"striker","tag":"arrow",)" + at(-3.3f, 0) + R"(,"components":[
               {"type":"Rigidbody2D","fields":{"gravityScale":0,"velocity":[1,0]}}],
             "children":[{"name":"tip","tag":")" +
               GetParam().colliderTag + R"(","components":[
               {"type":"CircleCollider2D","fields":{"radius":0.05}}]}]})"});
    e.runSeconds(1.3);
    // A kinematic body means the bomb is in flight. Checking it before the strike shows that
    // neither the launch nor the pebble has ended the flight.
    EXPECT_EQ(comp<engine::Rigidbody2D>("smart")->bodyType(), engine::RigidbodyType2D::Kinematic);
    e.runSeconds(0.8);  // the striker meets it at about 1.75 s
    // Being struck turns the body dynamic. The striker's body is tagged "arrow" in both cases, so
    // the differing result comes from the tag on its child collider.
    EXPECT_EQ(comp<engine::Rigidbody2D>("smart")->bodyType() == engine::RigidbodyType2D::Dynamic,
              GetParam().stops);
    // The objects tagged "targetFx" last as long as the flight does and must be gone once it
    // stops.
    EXPECT_EQ(e.findGameObjectsWithTag("targetFx").empty(), GetParam().stops);
    if (!GetParam().stops) {
        // After 1.3 + 0.8 = 2.1 s at one unit per second the bomb should be near x -1.6.
        EXPECT_NEAR(e.find("smart")->transform().position().x, 0.5f - 2.1f, 0.1f) << "still flying";
    }
}

INSTANTIATE_TEST_SUITE_P(Tips, HomingStrikeTest,
                         ::testing::Values(StrikeCase{"arrow", true}, StrikeCase{"ground", false}),
                         [](const auto& info) { return std::string(info.param.colliderTag); });

TEST_F(HazardRuleTest, RocketMarkersCycleEveryThreeSecondsFromTheOneAfterTheDrawnType) {
    // The draw is queued before the scene is loaded, so it is waiting whenever the new rocket
    // takes it. Type 3 is the last one, so the cycle wraps round and m1 is the first marker shown.
    e.world().service<engine::Random>().script({3});  // the starting type
    stage({R"({"name":"rocket",)" + at(0, 0) + R"(,"components":[{"type":"Rocket","fields":{
             "pos1":{"ref":"m1"},"pos2":{"ref":"m2"},"pos3":{"ref":"m3"}}}]})",
           R"({"name":"m1"})", R"({"name":"m2"})", R"({"name":"m3"})"});
    // The names of all visible markers are joined, so two showing at once give "m1m2" and fail the
    // comparison.
    auto showing = [&] {
        std::string s;
        for (const char* m : {"m1", "m2", "m3"})
            if (shown(m)) s += m;
        return s;
    };
    EXPECT_EQ(showing(), "") << "hidden at creation";
    // The times stand 0.1 s on either side of the changes at 3 s and 6 s, and the last one, just
    // after 9 s, checks the wrap from m3 back to m1.
    struct {
        double until;
        const char* marker;
    } steps[] = {{0.1, "m1"}, {2.9, "m1"}, {3.1, "m2"}, {5.9, "m2"}, {6.1, "m3"}, {9.1, "m1"}};
    double now = 0;
    for (const auto& s : steps) {
        // The scene keeps running between steps, so just the difference to the previous time is
        // added.
        e.runSeconds(s.until - now);
        now = s.until;
        EXPECT_EQ(showing(), s.marker) << "at " << now << " s";
    }
}

// A 1 kg box dropped onto the rocket switch: an inelastic hit weighs about m·v, so 0.2 m gives
// about 2.0 (a message) and 0.36 m about 2.7 (fires: the rocket's threshold is 2.5, below the
// saw's 3).
struct RocketSwitchCase {
    const char* name;
    float height;
    bool fires;
};

class RocketSwitchTest : public HazardRuleTest,
                         public ::testing::WithParamInterface<RocketSwitchCase> {};

TEST_P(RocketSwitchTest, AHitFiresTheRocketFromTheThresholdUp) {
    // The switch's top is at -1.6 and the box is 0.1 from centre to edge, so the height in the
    // case is exactly the free fall. Speed follows from the square root of 2 * 9.81 * h: 0.2 m
    // gives about 1.98 and 0.36 m about 2.66.
    stage({R"({"name":"launcher",)" + at(4, 3) + R"(,"components":[
               {"type":"Rigidbody2D","fields":{"bodyType":"Kinematic"}}]})",
           R"({"name":"rocket",)" + at(6, 3) + R"(,"components":[{"type":"Rocket"}]})",
           R"({"name":"mess","active":false})",
           R"({"name":"switch",)" + at(0, -1.7f) + R"(,"components":[
               {"type":"SpriteRenderer","fields":{"sprite":{"asset":"sprites/switch_on"}}},
               {"type":"BoxCollider2D","fields":{"size":[0.6,0.2]}},
               {"type":"SwitchRocket","fields":{"off":{"asset":"sprites/switch_off"},
                 "launcher":{"ref":"launcher"},"rocket":{"ref":"rocket","component":"Rocket"},
                 "mess":{"ref":"mess"}}}]})",
           crate("box", 0, -1.6f + 0.1f + GetParam().height, "Untagged",
                 R"("mass":1,"simulated":false)")});
    e.runSeconds(1.2);  // past the message's first second
    // Until now the box hung unsimulated above the switch. From here the longer fall takes about
    // 0.27 s, so 1.5 s leaves ample time for the hit and its results.
    comp<engine::Rigidbody2D>("box")->setSimulated(true);
    e.runSeconds(1.5);
    // All four results must turn together: firing switches isOn off, starts the rocket and frees
    // the launcher's body, while a hit that is too weak does nothing but show the message.
    EXPECT_EQ(comp<SwitchRocket>("switch")->isOn, !GetParam().fires);
    EXPECT_EQ(comp<Rocket>("rocket")->isACtiveMove, GetParam().fires);
    EXPECT_EQ(comp<engine::Rigidbody2D>("launcher")->bodyType() == engine::RigidbodyType2D::Dynamic,
              GetParam().fires);
    EXPECT_EQ(shown("mess"), !GetParam().fires);
}

INSTANTIATE_TEST_SUITE_P(Heights, RocketSwitchTest,
                         ::testing::Values(RocketSwitchCase{"belowThreshold", 0.2f, false},
                                           RocketSwitchCase{"betweenRocketAndSaw", 0.36f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// What enters a fire that goes out after its first effective contact.
struct FireEntryCase {
    const char* name;
    bool destroyAfterCollision;
    bool fireGoesOut;
    bool visitorGone;  // removed or popped within 1.5 s
};

class FireEntryTest : public HazardRuleTest, public ::testing::WithParamInterface<FireEntryCase> {};

TEST_P(FireEntryTest, WhatEntersTheFireDecidesWhetherItGoesOut) {
    const FireEntryCase& c = GetParam();
    std::string visitor;
    // The case name selects the visitor. Both stone cases fall through to the last branch and
    // differ in destroyAfterCollision alone.
    const std::string name = c.name;
    if (name == "balloon")
        visitor = R"({"template":"objects/BalloonEvil","name":"visitor",)" + at(0, -1.5f) + "}";
    else if (name == "rocket")
        visitor = R"({"name":"visitor","tag":"bomb",)" + at(0, -1.5f) + R"(,"components":[
            {"type":"Rigidbody2D","fields":{"mass":1}},
            {"type":"BoxCollider2D","fields":{"size":[0.4,0.15]}},{"type":"Rocket"}]})";
    else if (name == "explodedBomb")
        visitor = R"({"template":"objects/Bomb","name":"visitor",)" + at(5, -1.5f) + "}";
    else
        visitor = crate("visitor", 0, -1.5f, "stone", R"("mass":1)");
    // Automatic bursts are off, so what happens to the fire comes from the contact. Apart from the
    // bomb, the visitors start right on the fire.
    stage({R"({"template":"objects/Fire","name":"fire",)" + at(0, -1.5f) +
               R"(,"components":[{"type":"FireControl","fields":{"AutoShotFire":false,
                 "DestroyAfterCollision":)" +
               std::string(c.destroyAfterCollision ? "true" : "false") + "}}]}",
           visitor});
    engine::Ref<engine::GameObject> fire(e.find("fire"));
    engine::Ref<engine::GameObject> v(e.find("visitor"));
    // The bomb has to blast before it meets the fire, so it goes off five units away and is then
    // moved in. The asserts confirm that it has exploded and that the fire outlived the blast.
    if (name == "explodedBomb") {
        comp<Bomb>("visitor")->forceDestroy();
        e.runSeconds(3.5);
        ASSERT_TRUE(comp<Bomb>("visitor")->IsExploer());
        ASSERT_TRUE(fire) << "the blast at x 5 is out of the fire's reach";
        e.find("visitor")->transform().setPosition({0, -1.5f, 0});
        // A blast also pushes the bomb's own body, and without this reset that speed would carry
        // it away from the fire.
        comp<engine::Rigidbody2D>("visitor")->setVelocity({0, 0});
    }
    e.runSeconds(1.5);
    EXPECT_EQ(!v, c.visitorGone);
    EXPECT_EQ(!fire, c.fireGoesOut);
}

INSTANTIATE_TEST_SUITE_P(
    Visitors, FireEntryTest,
    ::testing::Values(FireEntryCase{"balloon", true, true, true},
                      // A rocket ends the handling: no flames, and the fire stays.
                      FireEntryCase{"rocket", true, false, false},
                      // An exploded bomb burns like plain matter.
                      FireEntryCase{"explodedBomb", true, true, true},
                      FireEntryCase{"stone", true, true, false},
                      FireEntryCase{"stoneOnAFireThatStays", false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HazardRuleTest, AFireThatGoesOutStopsItsFlameAndStopsMovingBeforeItIsRemoved) {
    // The fire gets a dynamic body without gravity, so it stays in place and the later change to a
    // static body can be seen.
    stage(
        {R"({"template":"objects/Fire","name":"fire",)" + at(0, -1.5f) +
             R"(,"components":[{"type":"Rigidbody2D","fields":{"bodyType":"Dynamic","gravityScale":0}},
                 {"type":"FireControl","fields":{"AutoShotFire":false,"DestroyAfterCollision":true}}]})",
         crate("visitor", 0, -1.5f, "stone", R"("mass":1)")});
    auto* flame = comp<engine::ParticleSystem>("fire");
    // The flame is started by hand; if it were not playing, the wait below would succeed at once
    // and prove nothing.
    flame->play();
    ASSERT_TRUE(runUntil([&] { return !flame->isPlaying(); }, 1.5)) << "the flame stops";
    EXPECT_EQ(comp<engine::Rigidbody2D>("fire")->bodyType(), engine::RigidbodyType2D::Static);
    // Counted from the moment the flame stops, the fire is still there at 0.25 s and gone by 0.35
    // s, which brackets the 0.3 s delay.
    e.runSeconds(0.25);
    EXPECT_NE(e.find("fire"), nullptr);
    e.runSeconds(0.1);
    EXPECT_EQ(e.find("fire"), nullptr) << "removed 0.3 s after going out";
}

TEST_F(HazardRuleTest, TheFirstAutomaticBurstWaitsForTheStartDelay) {
    for (const char* delay : {"", R"(,"StartDelay":5)"}) {
        SCOPED_TRACE(delay);
        // When no StartDelay is given, the first burst is expected at 3 s; with the field set to
        // 5, at 5 s.
        const double first = *delay ? 5 : 3;
        stage({R"({"template":"objects/Fire","name":"fire",)" + at(0, 2) +
               R"(,"components":[{"type":"FireControl","fields":{"AutoShotFire":true)" + delay +
               "}}]}"});
        // The clock stops 0.1 s before the burst, when no spark may exist, and then 0.1 s after
        // it, when at least two must.
        e.runSeconds(first - 0.1);
        EXPECT_TRUE(named("spark(Clone)").empty());
        e.runSeconds(0.2);
        EXPECT_GE(named("spark(Clone)").size(), 2u);
    }
}

TEST_F(HazardRuleTest, ABurstDrawsItsLimitAnewBeforeEverySpark) {
    // Each spark takes three draws of its own (x, y, strength) after the limit's draw.
    const std::vector<double> spark = {0, 6, 1};
    // Lays the draws out in the order a burst takes them: a limit, three values for a spark, the
    // next limit and so on. The last limit has no spark after it because it ends the burst. Limits
    // {2, 2, 2} give nine draws in all.
    auto script = [&](std::vector<int> limits) {
        std::vector<double> draws;
        for (size_t i = 0; i < limits.size(); ++i) {
            draws.push_back(limits[i]);
            if (i + 1 < limits.size()) draws.insert(draws.end(), spark.begin(), spark.end());
        }
        return draws;
    };
    // In {4, 4, 2} the spark count is compared with 4, then 4, then 2, so the burst ends after two
    // sparks. Had the limit been drawn just once, there would be four.
    struct {
        std::vector<int> limits;
        size_t sparks;
    } cases[] = {{{2, 2, 2}, 2}, {{4, 4, 2}, 2}, {{3, 3, 3, 3}, 3}, {{4, 4, 4, 4, 4}, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.limits));
        stage(
            {R"({"template":"objects/Fire","name":"fire",)" + at(0, 2) +
             R"(,"components":[{"type":"FireControl","fields":{"AutoShotFire":true,"StartDelay":0}}]})"});
        // The script is set after loading, and a StartDelay of 0 puts the burst in the one frame
        // that follows, so the first scripted value meets the first limit.
        e.world().service<engine::Random>().script(script(c.limits));
        e.runFrames(1);
        EXPECT_EQ(named("spark(Clone)").size(), c.sparks);
        // Nothing may be left over, which proves that the limit was drawn again before each spark
        // and once more to end the burst.
        EXPECT_EQ(e.world().service<engine::Random>().scriptedLeft(), 0u);
    }
}

// A block of the given tag resting in a fire: wood loses one level per burn, glass two.
TEST_F(HazardRuleTest, FireBurnsGlassTwoLevelsAtATime) {
    for (const char* tag : {"Wooden", "Glass"}) {
        SCOPED_TRACE(tag);
        // The block's underside starts at -1.75, just 0.05 above the ground, so it settles at once
        // within the fire at -1.5.
        stage({R"({"template":"objects/Fire","name":"fire",)" + at(0, -1.5f) +
                   R"(,"components":[{"type":"FireControl","fields":{"AutoShotFire":false}}]})",
               block("b", tag, 0, -1.6f)});
        e.runSeconds(2.0);  // burnt at the first touch, landed 1.8 s later
        // Wood goes from 4 to 3 and glass from 4 to 2. The tag is wrapped in a std::string because
        // comparing two char pointers would compare addresses instead of text.
        EXPECT_EQ(comp<GlassItem>("b")->level, tag == std::string("Glass") ? 2 : 3);
    }
}

TEST_F(HazardRuleTest, TheGrinderWearsABlockDownALevelEveryEightTenths) {
    // The grinder's top is at 0.2 and the block reaches 0.15 below its centre, so starting at 0.36
    // leaves a gap of 0.01 and contact is almost immediate. With speed 0 the wear cannot come from
    // turning.
    stage({R"({"name":"grinder",)" + at(0, 0) + R"(,"components":[
               {"type":"BoxCollider2D","fields":{"size":[2,0.4]}},
               {"type":"RotateItem","fields":{"speed":0,"tags":[]}}]})",
           block("b", "Wooden", 0, 0.36f)});
    auto* glass = comp<GlassItem>("b");
    e.runSeconds(0.7);
    EXPECT_EQ(glass->level, 4);
    e.runSeconds(0.2);
    EXPECT_EQ(glass->level, 3);
    // The total is now 1.75 s, past the second loss at 1.6 s and before a third at 2.4 s, so the
    // level must be exactly 2.
    e.runSeconds(0.85);
    EXPECT_EQ(glass->level, 2);
}

TEST_F(HazardRuleTest, TheStreetLightBreaksForAnArrowTipOrAHeavyHammer) {
    struct {
        const char* tag;
        bool breaks;
    } cases[] = {{"arrow", true}, {"heavyhammer", true}, {"bowArrow", false}, {"stone", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        // The lamp is an object of its own, so its colour can still be read after the light is
        // gone. It starts yellow, which makes the change to black visible.
        stage(
            {R"({"name":"lamp","components":[{"type":"SpriteRenderer","fields":{"color":[1,1,0,1]}}]})",
             R"({"name":"light",)" + at(0, 0) + R"(,"components":[
                   {"type":"BoxCollider2D","fields":{"size":[1,1],"isTrigger":true}},
                   {"type":"LightRoadManager","fields":{"bongDen":{"ref":"lamp","component":"SpriteRenderer"}}}]})",
             crate("hitter", 0, 1, c.tag, R"("mass":1)")});
        // The crate's underside is at 0.9 and the trigger's top at 0.5, so it falls in after about
        // 0.3 s.
        e.runSeconds(1);
        EXPECT_EQ(e.find("light") == nullptr, c.breaks);
        EXPECT_EQ(comp<engine::SpriteRenderer>("lamp")->color == engine::Color::black(), c.breaks);
    }
}

TEST_F(HazardRuleTest, TheLauncherThrowsWithItsPowerAlongTheNormalisedDirection) {
    // A force of 300 over 0.02 s on 0.5 kg gives 12 units per second. For (3, 4), of length 5,
    // that splits into 7.2 and 9.6. The direction (0, 0) has no length and must give no throw at
    // all instead of an invalid number.
    struct {
        double x, y;
        float vx, vy;  // one physics step of power 300 on the 0.5 kg ball, gravity aside
    } cases[] = {{3, 4, 7.2f, 9.6f}, {0, 6, 0, 12}, {0, 0, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        stage({R"({"name":"launcher",)" + at(0, 5) + R"(,"components":[{"type":"ShotBallMachine",
                 "fields":{"ball":{"template":"objects/Ball"},"x1":-5,"x2":5,"y1":-5,"y2":5}}]})"});
        // The two values are taken as x and then y of the direction, and the ball is thrown in the
        // first frame after this.
        e.world().service<engine::Random>().script({c.x, c.y});
        e.runFrames(1);
        auto balls = named("Ball(Clone)");
        ASSERT_EQ(balls.size(), 1u);
        auto* rb = balls.front()->getComponent<engine::Rigidbody2D>();
        // The velocity stays zero until physics has stepped. Gravity alone changes y in that step,
        // so the wait ends even for the ball that is not thrown.
        ASSERT_TRUE(runUntil([&] { return rb->velocity().y != 0; }, 0.5));
        EXPECT_NEAR(rb->velocity().x, c.vx, 0.05f);
        // One step of gravity takes off about 0.196, which is more than the tolerance and so has
        // to be part of the expected value.
        EXPECT_NEAR(rb->velocity().y, c.vy - 9.81f * 0.02f, 0.05f);
    }
}

}  // namespace
}  // namespace game::test
