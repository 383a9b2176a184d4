/*
 * Tests two parts of a balloon: the face that looks startled when hit, and the hinge that lets go
 * when an arrow touches it. Contacts are passed straight to the callbacks, built by hand or taken
 * from scene colliders, so each test chooses which object touches and when. Frames are run only to
 * let timers elapse and joints react.
 */
#include <gtest/gtest.h>

#include "../hero/hero_scene.hpp"
#include "engine/physics/box_collider2d.hpp"
#include "engine/physics/fixed_joint2d.hpp"
#include "engine/physics/hinge_joint2d.hpp"
#include "engine/platform/random.hpp"
#include "game/objects/ballloon_face_change.hpp"
#include "game/objects/balloon_hinge.hpp"

namespace game::test {
namespace {

class BalloonPartsTest : public HeroTest {};

TEST_F(BalloonPartsTest, AStartledFaceLastsTwoSecondsFromTheFirstHit) {
    // Resting "3", startled "7", resting again "4".
    e.world().service<engine::Random>().script({0, 1, 1});
    load("sky", R"({"objects":[{"template":"objects/BalloonEvil","name":"balloon",
        "components":[{"type":"Rigidbody2D","fields":{"bodyType":"Static"}}]}]})");
    e.frame();
    e.frame();
    auto* face = e.find("balloon")->getComponent<BallloonFaceChange>();
    EXPECT_EQ(face->skeleton->skin(), "3");
    // Left empty, as the face reacts to a contact without needing to know what touched it.
    engine::Collision2D hit;
    face->onCollisionEnter2D(hit);
    EXPECT_TRUE(face->startled());
    EXPECT_EQ(face->skeleton->skin(), "7");
    e.runSeconds(1);
    face->onCollisionEnter2D(hit);  // ignored while startled
    // 1.9 seconds after the first hit, so still startled; the next 0.2 pass the 2 second mark. Had
    // the second hit restarted the time, the face would stay "7" until 3 seconds.
    e.runSeconds(0.9);
    EXPECT_EQ(face->skeleton->skin(), "7");
    e.runSeconds(0.2);
    EXPECT_FALSE(face->startled());
    EXPECT_EQ(face->skeleton->skin(), "4");
    e.runSeconds(1.5);
    EXPECT_EQ(face->skeleton->skin(), "4");
    // The three values went to the three skins, so the ignored hit drew none.
    EXPECT_EQ(e.world().service<engine::Random>().scriptedLeft(), 0u);
}

// A holder with a hinge, a weld and a box collider, and something tagged to touch it.
class BalloonHingeTest : public HeroTest {
  protected:
    void SetUp() override {
        HeroTest::SetUp();
        load("rope", R"({"objects":[
            {"name":"holder","components":[{"type":"Rigidbody2D","fields":{"gravityScale":0}},
              {"type":"BoxCollider2D"},{"type":"HingeJoint2D"},{"type":"FixedJoint2D"},
              {"type":"BalloonHinge"}]},
            {"name":"cloneBow","tag":"bowArrow","transform":{"position":[5,0,0]},
              "components":[{"type":"Rigidbody2D","fields":{"bodyType":"Static"}},{"type":"BoxCollider2D"}],
              "children":[{"name":"arrowTip","tag":"arrow","components":[{"type":"BoxCollider2D"}]}]},
            {"name":"stone","tag":"stone","components":[{"type":"BoxCollider2D"}]}]})");
        e.frame();
        holder = e.find("holder");
        hinge = holder->getComponent<engine::HingeJoint2D>();
        weld = holder->getComponent<engine::FixedJoint2D>();
        box = holder->getComponent<engine::BoxCollider2D>();
        rope = holder->getComponent<BalloonHinge>();
    }
    // Body and collider are the same object here, so the one path decides which tag the hinge
    // sees.
    engine::Collision2D from(const std::string& bodyPath) {
        engine::Collision2D c;
        c.bodyObject = e.find(bodyPath);
        c.colliderObject = c.bodyObject;
        return c;
    }
    engine::Collider2D& collider(const std::string& path) {
        return *e.find(path)->getComponent<engine::Collider2D>();
    }
    engine::GameObject* holder = nullptr;
    engine::HingeJoint2D* hinge = nullptr;
    engine::FixedJoint2D* weld = nullptr;
    engine::BoxCollider2D* box = nullptr;
    BalloonHinge* rope = nullptr;
};

TEST_F(BalloonHingeTest, AnArrowsCollisionSwitchesTheJointsAndTheBoxOff) {
    rope->onCollisionEnter2D(from("stone"));
    EXPECT_TRUE(hinge->enabled());
    EXPECT_FALSE(rope->hitted());
    rope->onCollisionEnter2D(from("cloneBow"));
    EXPECT_FALSE(hinge->enabled());
    EXPECT_FALSE(weld->enabled());
    EXPECT_FALSE(box->enabled());
    EXPECT_TRUE(rope->hitted());
    // The joint lets go of its connection only when a frame runs, not at the moment it is
    // disabled.
    e.frame();
    EXPECT_FALSE(hinge->isConnected());
    // Every such collision lets go again, even after a trigger.
    hinge->setEnabled(true);
    rope->onCollisionEnter2D(from("cloneBow/arrowTip"));
    EXPECT_FALSE(hinge->enabled());
}

TEST_F(BalloonHingeTest, AnArrowsTriggerBreaksTheHingeOnce) {
    rope->onTriggerEnter2D(collider("stone"));
    EXPECT_FALSE(rope->hitted());
    rope->onTriggerEnter2D(collider("cloneBow/arrowTip"));
    EXPECT_TRUE(rope->hitted());
    // A trigger works differently from a collision: it sets the break force to 0 and leaves the
    // breaking to physics, and the box stays on.
    EXPECT_FLOAT_EQ(hinge->breakForce(), 0);
    EXPECT_FALSE(weld->enabled());
    EXPECT_TRUE(box->enabled());
    // Physics destroys the broken hinge, so the fixture's plain `hinge` pointer must not be used
    // after the frames below.
    engine::Ref<engine::HingeJoint2D> h(hinge);
    e.runFrames(3);
    EXPECT_FALSE(h);  // broken at the next step
    // Switched on again so that a second release would show.
    weld->setEnabled(true);
    rope->onTriggerEnter2D(collider("cloneBow"));
    EXPECT_TRUE(weld->enabled());  // a trigger lets go only once
}

}  // namespace
}  // namespace game::test
