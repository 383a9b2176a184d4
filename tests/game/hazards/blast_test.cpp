/*
 * Stages bombs, homing bombs, rockets, fire and arrows in small scenes and checks what they do to
 * balloons, blocks, joints and sheep. The functions at the top return the JSON of single objects,
 * which HazardTest::stage joins with an event manager and a ground and loads. A test then sets a
 * hazard off, by a call or a collision, runs simulated time and looks the objects up by name. Many
 * checks sit shortly before and after an expected moment, so a changed delay or speed in the game
 * shifts these numbers too.
 */
#include <gtest/gtest.h>

#include "../core/game_test_fixture.hpp"
#include "engine/anim/skeleton_animation.hpp"
#include "engine/physics/hinge_joint2d.hpp"
#include "engine/physics/polygon_collider2d.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "engine/platform/random.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/tween/tween_path.hpp"
#include "game/core/event_manager.hpp"
#include "game/hazards/bomb.hpp"
#include "game/hazards/fire_control.hpp"
#include "game/hazards/glass_item.hpp"
#include "game/hazards/rocket.hpp"
#include "game/hazards/smart_bomb.hpp"
#include "game/objects/balloon_evil.hpp"
#include "game/objects/sheep.hpp"

namespace game::test {
namespace {

// Gives a bare "transform" member without braces or commas around it, to be spliced between an
// object's other members. The coordinates are text and are pasted in as they are.
std::string at(const std::string& x, const std::string& y) {
    return R"("transform":{"position":[)" + x + "," + y + ",0]}";
}

// The sprite decides the level at which the block starts: "block_wood" is the intact level 4,
// "block_wood_lv2" starts at 2. The body is Static unless told otherwise, so the block hangs where
// it is put.
std::string block(const std::string& name, const std::string& x, const std::string& y,
                  const std::string& sprite = "block_wood", const std::string& body = "Static") {
    return R"({"name":")" + name + R"(","tag":"Wooden",)" + at(x, y) + R"(,"components":[
        {"type":"SpriteRenderer","fields":{"sprite":{"asset":"sprites/)" +
           sprite + R"("},
          "drawMode":"Sliced","size":[0.6,0.3]}},
        {"type":"BoxCollider2D","fields":{"size":[0.6,0.3]}},
        {"type":"Rigidbody2D","fields":{"bodyType":")" +
           body + R"("}},
        {"type":"Sliceable"},
        {"type":"GlassItem","fields":{"lv4":{"asset":"sprites/block_wood"},
          "lv3":{"asset":"sprites/block_wood_lv3"},"lv2":{"asset":"sprites/block_wood_lv2"},
          "lv1":{"asset":"sprites/block_wood_lv1"},"MaxCrashPicece":4}}]})";
}

// The extra text is added to the end of the component list, so it must begin with a comma. The
// listed components come on top of those of the template.
std::string balloon(const std::string& name, const std::string& x, const std::string& y,
                    const std::string& extra = "") {
    return R"({"template":"objects/BalloonEvil","name":")" + name + R"(",)" + at(x, y) +
           R"(,"components":[{"type":"HingeJoint2D","fields":{"anchor":[0,-0.45]}})" + extra + "]}";
}

// Writes down the parameters of one event of the bus.
class ParamRecorder : public engine::Component {
  public:
    std::vector<std::string> params;
    // An event without a parameter is written down as an empty string, so it still counts as
    // heard.
    void heard(engine::GameObject*, const MyEvent::Param& p) { params.push_back(p.value_or("")); }
};

const std::string kEvents = R"({"name":"EventManager","components":[{"type":"EventManager"}]})";
const std::string kGround = R"({"name":"ground","tag":"ground","transform":{"position":[0,-2,0]},
    "components":[{"type":"BoxCollider2D","fields":{"size":[30,0.4]}}]})";

class HazardTest : public GameTest {
  protected:
    void stage(const std::vector<std::string>& objects) {
        std::string json = R"({"objects":[)" + kEvents + "," + kGround;
        for (const auto& o : objects) json += "," + o;
        load("hazard", json + "]}");
        // Seeded after the load, so the draws of each test start from the same point whatever the
        // loading itself has drawn.
        e.world().service<engine::Random>().seed(11);
    }
    template <class T>
    T* comp(const std::string& name) {
        // Null can mean that the object is gone or that it lacks the component. A test that
        // expects a component to be stripped needs another check that the object is still there.
        engine::GameObject* go = e.find(name);
        return go ? go->getComponent<T>() : nullptr;
    }
};

TEST_F(HazardTest, ABombsBlastPopsBreaksDamagesUnhingesAndPushes) {
    // The targets lie 0.7 to 0.8 units from the bomb, only "far" is 3 away. The Static body holds
    // the bomb in place while its fuse burns.
    stage({R"({"template":"objects/Bomb","name":"bomb",)" + at("0", "0") +
               R"(,"components":[{"type":"Rigidbody2D","fields":{"bodyType":"Static"}}]})",
           balloon("near", "0.7", "0.2"), balloon("far", "3", "0.2"), block("intact", "-0.7", "0"),
           block("cracked", "0", "0.7", "block_wood_lv2"),
           R"({"name":"hinged",)" + at("0", "-0.7") + R"(,"components":[
               {"type":"Rigidbody2D"},{"type":"CircleCollider2D","fields":{"radius":0.1}},
               {"type":"HingeJoint2D"}]})",
           R"({"name":"crate",)" + at("0.6", "-0.5") + R"(,"components":[
               {"type":"Rigidbody2D","fields":{"gravityScale":0}},
               {"type":"BoxCollider2D","fields":{"size":[0.2,0.2]}}]})"});
    EXPECT_EQ(comp<GlassItem>("cracked")->level, 2);
    // Lights the fuse and does not blast at once. The blast comes 3 s later, between the checks at
    // 2.9 s and 3.1 s.
    comp<Bomb>("bomb")->forceDestroy();
    e.runSeconds(2.9);
    EXPECT_NE(e.find("near"), nullptr);
    EXPECT_FALSE(comp<Bomb>("bomb")->IsExploer());
    e.runSeconds(0.2);
    EXPECT_TRUE(comp<Bomb>("bomb")->IsExploer());
    EXPECT_EQ(e.find("near"), nullptr);
    EXPECT_NE(e.find("far"), nullptr);
    // The bomb takes three levels: the intact block goes from 4 to 1, while the cracked one,
    // starting at 2, has none left and is destroyed.
    EXPECT_EQ(comp<GlassItem>("intact")->level, 1);
    EXPECT_EQ(e.find("cracked"), nullptr);
    // The destroyed block breaks into pieces, at least the 4 given as its MaxCrashPicece.
    EXPECT_GE(e.findGameObjectsWithTag("PieceSlice").size(), 4u);
    e.runSeconds(0.1);
    EXPECT_EQ(comp<engine::HingeJoint2D>("hinged"), nullptr);  // broken and gone
    // The crate started at rest, without gravity and to the right of the bomb, so its speed to the
    // right comes from the blast.
    EXPECT_GT(comp<engine::Rigidbody2D>("crate")->velocity().x, 0.5f);
    // The blast also sets the bomb's own body free, although the scene made it Static.
    EXPECT_EQ(comp<engine::Rigidbody2D>("bomb")->bodyType(), engine::RigidbodyType2D::Dynamic);
}

TEST_F(HazardTest, ABombLightsOnlyOnATaggedCollisionAfterArming) {
    // The arrow starts less than one unit away at speed 6 and so meets the bomb in under 0.2 s,
    // before it is armed.
    stage({R"({"template":"objects/Bomb","name":"bomb",)" + at("0", "-1.55") + "}",
           R"({"name":"early","tag":"bowArrow",)" + at("-1", "-1.55") + R"(,"components":[
               {"type":"Rigidbody2D","fields":{"gravityScale":0,"velocity":[6,0]}},
               {"type":"CircleCollider2D","fields":{"radius":0.05}}]})"});
    e.runSeconds(0.4);
    EXPECT_FALSE(comp<Bomb>("bomb")->IsActiveBom()) << "not armed yet";
    e.runSeconds(0.3);
    // Armed by now, but the contacts with the arrow and the ground began earlier and do not light
    // it afterwards. Only a collision that begins after arming counts.
    EXPECT_TRUE(comp<Bomb>("bomb")->isActiveCollision);
    EXPECT_FALSE(comp<Bomb>("bomb")->IsActiveBom());
}

TEST_F(HazardTest, ABadBombRadiusIsLoggedAndTheDefaultUsed) {
    // The Bomb listed here changes only the radius of the one that comes with the template.
    stage({R"({"template":"objects/Bomb","name":"bomb",)" + at("0", "0") +
           R"(,"components":[{"type":"Bomb","fields":{"radius":-2}}]})"});
    EXPECT_TRUE(e.world().log().contains("radius -2"));
    EXPECT_FLOAT_EQ(comp<Bomb>("bomb")->radius, 1);
}

TEST_F(HazardTest, ABlueBalloonsPopDropsItsBomb) {
    stage({balloon("blue", "1", "0.5",
                   R"(,{"type":"BlueBalloon","fields":{"bomb":{"template":"objects/Bomb"}}})")});
    e.runFrames(1);
    // Noted right before the pop, since the balloon may have moved in the first frame and the bomb
    // has to appear where it is now.
    engine::Vec3 where = e.find("blue")->transform().position();
    e.find("blue")->getComponent<BalloonEvil>()->forceDestroy();
    // Checked without running a frame: the bomb is there as soon as the pop returns.
    ASSERT_EQ(e.findGameObjectsWithTag("bomb").size(), 1u);
    engine::GameObject* bomb = e.findGameObjectsWithTag("bomb").front();
    EXPECT_NEAR(bomb->transform().position().x, where.x, 1e-4f);
    e.runSeconds(1.5);  // falls to the ground, armed, and the ground lights it
    EXPECT_TRUE(bomb->getComponent<Bomb>()->IsActiveBom());
}

TEST_F(HazardTest, AHomingBombFliesAtTheHeroAndReportsItselfGoneOnce) {
    stage({R"({"name":"hero",)" + at("-3.5", "0") + "}",
           R"({"template":"objects/SmartBomb","name":"smart",)" + at("0.5", "0") + "}"});
    auto* rec = e.createObject("recorder")->addComponent<ParamRecorder>();
    // Added after the load but before any frame has run. The "1" is still heard, so the bomb
    // reports itself only once time runs.
    EventManager::StartListening(e.world(), "SmartBombChange",
                                 MyEvent::bind<&ParamRecorder::heard>(rec));
    const std::vector<std::string>& params = rec->params;
    e.runSeconds(2.05);  // 3.5 units to go: lit at 1.75 s, blast at 4.75 s
    ASSERT_EQ(params, std::vector<std::string>{"1"});
    // It flies at 1 unit per second and stops 0.5 short of the hero: from 0.5 to -3.0 takes 3.5 s.
    // After 2.05 s it is near -1.5. The fuse is lit half way, at 1.75 s, and burns for 3 s.
    EXPECT_NEAR(e.find("smart")->transform().position().x, 0.5f - 2.0f, 0.1f);
    EXPECT_TRUE(comp<Bomb>("smart")->IsActiveBom());
    EXPECT_EQ(e.findGameObjectsWithTag("targetFx").size(), 1u);
    // Brings the time to 3.75 s, past the end of the flight at 3.5 s and before the blast at 4.75
    // s.
    e.runSeconds(1.7);
    EXPECT_NEAR(e.find("smart")->transform().position().x, -3.0f, 1e-3f);  // resting at the target
    e.runSeconds(1.1);
    EXPECT_TRUE(comp<Bomb>("smart")->IsExploer());
    // The "-1" is sent at the blast. Destroying the bomb afterwards must not send it again, or a
    // listener that adds the values up would end below zero.
    EXPECT_EQ((std::vector<std::string>{"1", "-1"}), params);
    e.destroy(e.find("smart"));
    e.runFrames(1);
    EXPECT_EQ((std::vector<std::string>{"1", "-1"}), params);
    EXPECT_TRUE(e.findGameObjectsWithTag("targetFx").empty());
}

TEST_F(HazardTest, AHomingBombStruckAfterArmingStopsAndFalls) {
    // The first arrow is 1.8 units away and the two close in at 2 units per second; the second
    // starts 2 units further back and so arrives one second later.
    stage({R"({"name":"hero",)" + at("-3.5", "0") + "}",
           R"({"template":"objects/SmartBomb","name":"smart",)" + at("0.5", "0") + "}",
           R"({"name":"cloneBow","tag":"bowArrow",)" + at("-1.3", "0") + R"(,"components":[
               {"type":"Rigidbody2D","fields":{"gravityScale":0,"velocity":[1,0]}},
               {"type":"CircleCollider2D","fields":{"radius":0.05}}]})",
           R"({"name":"cloneBow2","tag":"bowArrow",)" + at("-3.3", "0") + R"(,"components":[
               {"type":"Rigidbody2D","fields":{"gravityScale":0,"velocity":[1,0]}},
               {"type":"CircleCollider2D","fields":{"radius":0.05}}]})"});
    // The first arrow meets it at about 0.75 s and only arms it; the second one, at about
    // 1.75 s, stops it.
    e.runSeconds(1.3);
    EXPECT_TRUE(comp<SmartBomb>("smart")->isActiveCollision);
    // Still Kinematic, so the bomb keeps flying: the first hit did not stop it.
    EXPECT_EQ(comp<engine::Rigidbody2D>("smart")->bodyType(), engine::RigidbodyType2D::Kinematic);
    e.runSeconds(0.8);
    EXPECT_EQ(comp<engine::Rigidbody2D>("smart")->bodyType(), engine::RigidbodyType2D::Dynamic);
    // Stopping also removes the mark at the target, since the bomb no longer flies there.
    EXPECT_TRUE(e.findGameObjectsWithTag("targetFx").empty());
    EXPECT_TRUE(comp<Bomb>("smart")->IsActiveBom()) << "the fuse still burns";
}

// Returns four objects joined by commas: the rocket and the three markers that it refers to. This
// works because stage joins its parts with commas as well. The tags are passed as the text of a
// JSON array.
std::string rocket(const std::string& tags) {
    // The path does not play by itself but waits for Shot. When it ends, it calls the rocket's
    // moveComplete, which leads to the blast.
    std::string path = R"({"type":"TweenPath","fields":{"waypoints":[[2,0,0]],"duration":1,
        "ease":"Linear","autoPlay":false,
        "onComplete":{"target":{"ref":"rocket"},"component":"Rocket","op":"moveComplete"}}})";
    return R"({"name":"rocket","tag":"bomb",)" + at("0", "0") + R"(,"components":[
        {"type":"Rigidbody2D","fields":{"bodyType":"Kinematic"}},
        {"type":"BoxCollider2D","fields":{"size":[0.4,0.15]}},)" +
           path + "," + path + "," + path + R"(,
        {"type":"Rocket","fields":{"path1":{"ref":"rocket","component":"TweenPath"},
          "path2":{"ref":"rocket","component":"TweenPath"},
          "path3":{"ref":"rocket","component":"TweenPath"},
          "pos1":{"ref":"m1"},"pos2":{"ref":"m2"},"pos3":{"ref":"m3"},
          "BomExpolor":{"template":"objects/EffectPop"},"tags":)" +
           tags + R"(}}]},{"name":"m1"},{"name":"m2"},{"name":"m3"})";
}

TEST_F(HazardTest, ARocketFliesItsPathAndBlastsAtItsEndKillingASheep) {
    stage({rocket("[]"),
           R"({"template":"objects/Sheep","name":"sheep",)" + at("2.6", "-1.55") + "}",
           block("b", "1.6", "0.5")});
    // Gives the components a chance to start before Shot uses the paths.
    e.runFrames(2);
    comp<Rocket>("rocket")->Shot();
    e.runSeconds(0.5);
    // The path covers 2 units in 1 s at an even speed, so half the time gives x = 1.
    EXPECT_NEAR(e.find("rocket")->transform().position().x, 1, 0.1f);
    e.runSeconds(0.55);
    // At 1.05 s the path has ended and the rocket is active, but the sheep is unharmed: the blast
    // follows after a short delay.
    EXPECT_FALSE(comp<Rocket>("rocket")->isACtiveBoom == false);
    EXPECT_FALSE(MainScript::isFail(e.world()));
    e.runSeconds(0.5);
    EXPECT_TRUE(MainScript::isFail(e.world()));
    // A bomb would leave this block at level 1, as it takes only three levels.
    EXPECT_EQ(e.find("b"), nullptr) << "an intact block in range loses 4 levels";
    EXPECT_EQ(comp<engine::Rigidbody2D>("rocket")->bodyType(), engine::RigidbodyType2D::Dynamic);
    e.runSeconds(1.1);
    // Also shows that the sheep object still exists, so the null below means that its collider is
    // gone and not the sheep.
    EXPECT_TRUE(comp<Sheep>("sheep")->isDead());
    EXPECT_EQ(comp<engine::PolygonCollider2D>("sheep"), nullptr) << "stripped a second later";
}

TEST_F(HazardTest, ARocketStruckByATaggedBodyBlastsWhereItStands) {
    // The arrow has to cover about 0.75 units at speed 5 and strikes after about 0.15 s. Shot is
    // never called, so the hit alone sets the rocket off.
    stage({rocket(R"(["bowArrow"])"), R"({"name":"cloneBow","tag":"bowArrow",)" + at("-1", "0") +
                                          R"(,"components":[
               {"type":"Rigidbody2D","fields":{"gravityScale":0,"velocity":[5,0]}},
               {"type":"CircleCollider2D","fields":{"radius":0.05}}]})"});
    e.runSeconds(0.3);
    EXPECT_TRUE(comp<Rocket>("rocket")->isACtiveBoom);
    // Active but still Kinematic: as at the end of a path, the blast comes a little later and only
    // then sets the body free.
    EXPECT_EQ(comp<engine::Rigidbody2D>("rocket")->bodyType(), engine::RigidbodyType2D::Kinematic);
    e.runSeconds(0.5);
    EXPECT_EQ(comp<engine::Rigidbody2D>("rocket")->bodyType(), engine::RigidbodyType2D::Dynamic);
    EXPECT_NEAR(e.find("rocket")->transform().position().x, 0, 0.2f);
}

TEST_F(HazardTest, ARocketWithoutPathsSaysSoAndStaysPut) {
    stage({R"({"name":"rocket",)" + at("0", "0") + R"(,"components":[{"type":"Rocket"}]})"});
    // Reported while the scene is staged, before anyone calls Shot.
    EXPECT_TRUE(e.world().log().contains("has no path1"));
    comp<Rocket>("rocket")->Shot();
    e.runSeconds(0.5);
    EXPECT_NEAR(e.find("rocket")->transform().position().x, 0, 1e-5f);
}

TEST_F(HazardTest, AWoodenBlockInFireLosesALevelEveryBurn) {
    // The fire does not shoot by itself here, and the block starts inside it, so the burning
    // begins at once.
    stage({R"({"template":"objects/Fire","name":"fire",)" + at("0", "-1.5") +
               R"(,"components":[{"type":"FireControl","fields":{"AutoShotFire":false}}]})",
           block("w", "0", "-1.6", "block_wood", "Dynamic")});
    e.runSeconds(1.7);
    // The first burn lands at about 1.8 s, the next at 1.8 + 1.6 = 3.4 s and the third at 5.0 s.
    // The checks at 1.7, 2.0, 3.5 and 5.1 s lie around these moments.
    EXPECT_EQ(comp<GlassItem>("w")->level, 4);
    e.runSeconds(0.3);
    EXPECT_EQ(comp<GlassItem>("w")->level, 3);  // burnt at the first touch, landed 1.8 s later
    e.runSeconds(1.5);
    EXPECT_EQ(comp<GlassItem>("w")->level, 2);  // the next burn 1.6 s after the first
    e.runSeconds(1.6);
    EXPECT_EQ(comp<GlassItem>("w")->level, 1);
}

TEST_F(HazardTest, AnArrowsTipInASheepSticksAndFailsTheLevel) {
    // The arrow has two parts: the shaft, tagged "bowArrow", and a child with its own collider,
    // tagged "arrow". The tip leads by 0.3 units and reaches the sheep first.
    stage({R"({"template":"objects/Sheep","name":"sheep",)" + at("0", "-1.55") + "}",
           R"({"name":"cloneBow","tag":"bowArrow",)" + at("-1.5", "-1.5") + R"(,"components":[
               {"type":"Rigidbody2D","fields":{"gravityScale":0,"velocity":[6,0]}},
               {"type":"BoxCollider2D","fields":{"size":[0.5,0.04]}}],
             "children":[{"name":"arrowTip","tag":"arrow","transform":{"position":[0.3,0,0]},
               "components":[{"type":"PolygonCollider2D","fields":{"points":[[-0.05,-0.04],[0.05,0],[-0.05,0.04]]}}]}]})"});
    // A Ref turns false when its object is destroyed. A plain pointer would dangle at the last
    // check.
    engine::Ref<engine::GameObject> arrow(e.find("cloneBow"));
    e.runSeconds(0.2);
    EXPECT_TRUE(MainScript::isFail(e.world()));
    // Being a child of the sheep, the arrow moves along with it.
    EXPECT_EQ(arrow->transform().parent(), &e.find("sheep")->transform()) << "stuck in the sheep";
    e.runSeconds(1.0);
    EXPECT_FALSE(arrow) << "gone with the stripping";
}

TEST_F(HazardTest, ABlastKillsASheepThroughTheBombsOwnRoutine) {
    auto bombAt = [](const std::string& name, const std::string& x) {
        return R"({"template":"objects/Bomb","name":")" + name + R"(",)" + at(x, "-1.2") +
               R"(,"components":[{"type":"Rigidbody2D","fields":{"bodyType":"Static"}}]})";
    };
    // The two pairs stand 6 units apart, so each blast reaches only the sheep under its own bomb.
    stage({bombAt("bomb1", "-3"), bombAt("bomb2", "3"),
           R"({"template":"objects/Sheep","name":"sheep1",)" + at("-3", "-1.55") + "}",
           R"({"template":"objects/Sheep","name":"sheep2",)" + at("3", "-1.55") + "}"});
    comp<Bomb>("bomb1")->forceDestroy();
    comp<Bomb>("bomb2")->forceDestroy();
    // Just past the blasts at 3 s: both sheep are dead, but neither is stripped yet, as that takes
    // another second.
    e.runSeconds(3.05);
    EXPECT_TRUE(MainScript::isFail(e.world()));
    EXPECT_TRUE(comp<Sheep>("sheep1")->isDead());
    EXPECT_TRUE(comp<Sheep>("sheep2")->isDead());
    // The second sheep's death runs on its bomb: removing the bomb ends it before the stripping.
    e.destroy(e.find("bomb2"));
    e.runSeconds(1.1);
    // The first sheep's bomb still exists, so its routine could run to the end. Whoever removes a
    // bomb right after its blast also cuts off what it still had to do.
    EXPECT_EQ(comp<engine::PolygonCollider2D>("sheep1"), nullptr);
    EXPECT_NE(comp<engine::PolygonCollider2D>("sheep2"), nullptr);
    // The stripped sheep looks dead, lying on its back and greyed; the other still looks whole.
    auto* dead = comp<engine::SpriteRenderer>("sheep1");
    auto* whole = comp<engine::SpriteRenderer>("sheep2");
    ASSERT_TRUE(dead && whole);
    EXPECT_TRUE(dead->flipY);
    EXPECT_LT(dead->color.r, 0.7f);
    EXPECT_FALSE(whole->flipY);
    EXPECT_FLOAT_EQ(whole->color.r, 1);
}

TEST_F(HazardTest, PiecesInABlastDropThroughAtTheDrawnOdds) {
    struct Case {
        double a, b;
        bool drops;
    };
    for (Case c : {Case{0, 0, true}, Case{1, 0, true}, Case{4, 0, true}, Case{4, 2, false},
                   Case{2, 1, false}}) {
        SCOPED_TRACE(std::to_string(c.a) + " " + std::to_string(c.b));
        stage({R"({"template":"objects/Bomb","name":"bomb",)" + at("0", "0") +
                   R"(,"components":[{"type":"Rigidbody2D","fields":{"bodyType":"Static"}}]})",
               R"({"name":"piece","tag":"PieceSlice",)" + at("0.5", "0") + R"(,"components":[
                   {"type":"Rigidbody2D","fields":{"gravityScale":0}},
                   {"type":"PolygonCollider2D","fields":{"points":[[0,0],[0.2,0],[0,0.2]]}}]})"});
        comp<Bomb>("bomb")->forceDestroy();
        e.runSeconds(2.9);
        // Scripted at 2.9 s, just ahead of the blast, so that nothing earlier uses up the two
        // numbers.
        e.world().service<engine::Random>().script({c.a, c.b});
        e.runSeconds(0.2);
        // The collider is switched off and not removed, so it has to exist in both outcomes.
        EXPECT_EQ(!comp<engine::PolygonCollider2D>("piece")->enabled(), c.drops);
        // A dropped piece is not pushed either.
        EXPECT_EQ(comp<engine::Rigidbody2D>("piece")->velocity().x > 0.1f, !c.drops);
    }
}

TEST_F(HazardTest, ASheepFlinchesOnceAtAHitAndDiesOnceWhenItFalls) {
    stage({R"({"template":"objects/Sheep","name":"sheep",)" + at("0", "-1.55") + "}",
           R"({"name":"crate",)" + at("-1", "-1.55") + R"(,"components":[
               {"type":"Rigidbody2D","fields":{"gravityScale":0,"velocity":[4,0],"mass":0.2}},
               {"type":"BoxCollider2D","fields":{"size":[0.2,0.2]}}]})"});
    // Valid only until the sheep is stripped, which removes this component. The last check
    // therefore looks it up afresh.
    auto* skeleton = comp<engine::SkeletonAnimation>("sheep");
    ASSERT_NE(skeleton, nullptr);
    e.runSeconds(0.5);
    EXPECT_EQ(skeleton->currentAnimation(), "stand2");
    // The flinch plays once and does not loop, after which the sheep returns to "stand".
    EXPECT_FALSE(skeleton->currentLoop());
    e.runSeconds(2);
    EXPECT_EQ(skeleton->currentAnimation(), "stand");
    EXPECT_FALSE(MainScript::isFail(e.world())) << "a flinch is no death";

    // Puts the sheep far below the ground, which counts as a fall. Without gravity it stays there,
    // so the condition holds in every later frame and a repeated death would show.
    e.find("sheep")->transform().setPosition({0, -6, 0});
    comp<engine::Rigidbody2D>("sheep")->setGravityScale(0);
    e.runSeconds(0.1);
    EXPECT_TRUE(MainScript::isFail(e.world()));
    EXPECT_TRUE(comp<Sheep>("sheep")->isDead());
    // Counted after the death has begun. Exactly one effect may be added in the next second,
    // although the sheep is still below the limit.
    size_t effects = e.findGameObjectsWithTag("popFx").size();
    e.runSeconds(1);
    EXPECT_EQ(e.findGameObjectsWithTag("popFx").size(), effects + 1) << "one death effect";
    EXPECT_EQ(comp<engine::SkeletonAnimation>("sheep"), nullptr);
}

}  // namespace
}  // namespace game::test
