#include <gtest/gtest.h>

#include "engine/physics/box_collider2d.hpp"
#include "engine/physics/collision2d.hpp"
#include "engine/physics/physics2d.hpp"
#include "engine/physics/polygon_collider2d.hpp"
#include "physics_fixture.hpp"

namespace engine::physics_test {
namespace {

// A 1 kg box (1 x 1, density 1) whose bottom is 1 m above the ground.
std::string droppedBox(const std::string& name = "box", float x = 0) {
    return R"({"name":")" + name + R"(","transform":{"position":[)" + std::to_string(x) +
           R"(,1.5,0]},"components":[{"type":"Rigidbody2D"},{"type":"BoxCollider2D"}]})";
}

TEST_F(PhysicsTest, ADroppedBoxEntersOnceStaysWhileRestingAndReportsItsImpulse) {
    load(scene({ground(), droppedBox()}));
    Recorder* box = record("box");
    Recorder* floor = record("ground");
    steps(150);  // 3 s: lands, settles and falls asleep

    ASSERT_EQ(box->count("enter"), 1);
    EXPECT_EQ(floor->count("enter", "box"), 1);
    EXPECT_EQ(box->count("exit"), 0);
    const auto& enter = box->reports.front();
    EXPECT_EQ(enter.other, "ground");
    EXPECT_EQ(enter.body, "ground");  // a collider without a body is its own body object
    EXPECT_GE(enter.points, 1);
    // m * v for a fall of 1 m: sqrt(2 * 9.81) = 4.43.
    EXPECT_NEAR(enter.impulse, 4.43f, 0.5f);
    // Seen from the box: the ground pushes up, and comes at it at the speed of the fall.
    EXPECT_NEAR(enter.normal.y, 1, 1e-4f);
    EXPECT_NEAR(enter.relativeVelocity.y, 4.43f, 0.3f);
    EXPECT_NEAR(floor->reports.front().normal.y, -1, 1e-4f);

    // Stay once per step from the step after the enter, also once the box sleeps.
    EXPECT_FALSE(body("box")->isAwake());
    int stays = box->count("stay");
    EXPECT_EQ(stays, static_cast<int>(world().stepCount() - enter.step));
    for (size_t i = 1; i < box->reports.size(); ++i)
        EXPECT_EQ(box->reports[i].step, box->reports[i - 1].step + 1);
    steps(5);
    EXPECT_EQ(box->count("stay"), stays + 5);
}

// Settled and awake, each step's summed impulse is what holds the box up, m * g * dt, and it
// does not pile up from step to step.
TEST_F(PhysicsTest, ARestingBodysStayImpulseIsItsWeightForOneStep) {
    load(scene({ground(), droppedBox()}));
    Recorder* box = record("box");
    steps(35);  // landed and settled
    int checked = 0;
    for (int i = 0; i < 20 && body("box")->isAwake(); ++i, ++checked) {
        steps(1);
        ASSERT_EQ(box->reports.back().kind, "stay");
        EXPECT_NEAR(box->reports.back().impulse, 9.81f * 0.02f, 0.02f) << "step " << i;
    }
    EXPECT_GE(checked, 5);
}

TEST_F(PhysicsTest, AListenerAddedToARestingPairHearsStaysNotAnEnter) {
    // Nobody listens while the box lands and falls asleep; reports start with the listener.
    load(scene({ground(), droppedBox()}));
    steps(150);
    ASSERT_FALSE(body("box")->isAwake());
    Recorder* box = record("box");
    Recorder* floor = record("ground");
    steps(3);
    EXPECT_EQ(box->count("enter"), 0);
    EXPECT_EQ(box->count("stay", "ground"), 3);
    EXPECT_EQ(floor->count("stay", "box"), 3);
    ASSERT_FALSE(box->reports.empty());
    EXPECT_EQ(box->reports.back().points, 2);  // a sleeping pair keeps its contact points
    EXPECT_NEAR(box->reports.back().normal.y, 1, 1e-4f);
}

TEST_F(PhysicsTest, LiftingABodyAwayReportsExitOnce) {
    load(scene({ground(), droppedBox()}));
    Recorder* box = record("box");
    steps(60);
    ASSERT_EQ(box->count("enter"), 1);
    obj("box")->transform().setPosition({0, 5, 0});  // moved by code: a teleport
    steps(3);
    EXPECT_EQ(box->count("exit"), 1);
    EXPECT_EQ(box->count("enter"), 1);
    EXPECT_GT(obj("box")->transform().position().y, 4.5f);
}

TEST_F(PhysicsTest, ASplitPolygonEntersOncePerColliderPair) {
    // A U-shaped cup: concave, so it is made of several convex fixtures, three of which
    // rest on the ground at once.
    load(scene({ground(), R"({"name":"cup","transform":{"position":[0,0.3,0]},
        "components":[{"type":"Rigidbody2D"},{"type":"PolygonCollider2D","fields":{"points":
        [[-1,0],[1,0],[1,1],[0.6,1],[0.6,0.2],[-0.6,0.2],[-0.6,1],[-1,1]]}}]})"}));
    Recorder* cup = record("cup");
    steps(100);
    EXPECT_EQ(cup->count("enter"), 1);
    EXPECT_EQ(cup->count("exit"), 0);
    EXPECT_EQ(cup->count("stay"), static_cast<int>(cup->reports.size()) - 1);
}

TEST_F(PhysicsTest, AChildColliderReportsToItsObjectAndToTheBodyObject) {
    load(scene({ground(), R"({"name":"arrow","transform":{"position":[0,1.5,0]},
        "components":[{"type":"Rigidbody2D"},{"type":"BoxCollider2D","fields":{"size":[2,0.2]}}],
        "children":[{"name":"tip","tag":"arrow","transform":{"position":[0,-0.5,0]},
        "components":[{"type":"CircleCollider2D","fields":{"radius":0.2}}]}]})"}));
    Recorder* root = record("arrow");
    Recorder* tip = record("arrow/tip");
    Recorder* floor = record("ground");
    steps(60);
    // The tip lands first: its own object and the body's object hear it.
    ASSERT_GE(tip->reports.size(), 1u);
    EXPECT_EQ(tip->reports.front().kind, "enter");
    EXPECT_EQ(root->reports.front().kind, "enter");
    EXPECT_EQ(root->reports.front().step, tip->reports.front().step);
    // The ground sees the tip as the collider object and the root as the body object.
    ASSERT_GE(floor->count("enter", "tip"), 1);
    for (auto& r : floor->reports) {
        if (r.other == "tip") {
            EXPECT_EQ(r.body, "arrow");
        }
    }
    EXPECT_EQ(obj("arrow/tip")->getComponent<Collider2D>()->attachedRigidbody(), body("arrow"));
}

TEST_F(PhysicsTest, TriggersReportEnterStayExitWithoutPushing) {
    load(scene({R"({"name":"zone","components":[{"type":"BoxCollider2D",
                  "fields":{"size":[4,1],"isTrigger":true}}]})",
                R"({"name":"ball","transform":{"position":[0,2,0]},
                  "components":[{"type":"Rigidbody2D"},{"type":"CircleCollider2D"}]})"}));
    Recorder* zone = record("zone");
    Recorder* ball = record("ball");
    steps(100);
    EXPECT_EQ(zone->count("trigger-enter", "ball"), 1);
    EXPECT_EQ(ball->count("trigger-enter", "zone"), 1);
    EXPECT_GE(ball->count("trigger-stay"), 1);
    EXPECT_EQ(ball->count("trigger-exit"), 1);
    EXPECT_EQ(ball->count("enter"), 0);
    EXPECT_LT(obj("ball")->transform().position().y, -2.0f);  // fell through
}

TEST_F(PhysicsTest, ACollidersSwitchedOffAloneLeavesTheBodyAndItsOtherColliders) {
    // A body with two feet; switching one foot off drops its contact only.
    load(scene({ground(), R"({"name":"table","transform":{"position":[0,0.5,0]},
        "components":[{"type":"Rigidbody2D"}],
        "children":[
          {"name":"left","transform":{"position":[-1,0,0]},"components":[{"type":"BoxCollider2D"}]},
          {"name":"right","transform":{"position":[1,0,0]},"components":[{"type":"BoxCollider2D"}]}]})"}));
    Recorder* floor = record("ground");
    steps(60);
    ASSERT_EQ(floor->count("enter", "left"), 1);
    ASSERT_EQ(floor->count("enter", "right"), 1);

    auto* left = obj("table/left")->getComponent<BoxCollider2D>();
    left->setEnabled(false);
    steps(1);
    EXPECT_EQ(floor->count("exit", "left"), 1);
    EXPECT_EQ(floor->count("exit", "right"), 0);
    int rightStays = floor->count("stay", "right");
    steps(20);
    EXPECT_EQ(floor->count("stay", "right"), rightStays + 20);
    EXPECT_TRUE(obj("table")->activeSelf());
    EXPECT_FALSE(left->isLive());

    left->setEnabled(true);
    steps(60);
    EXPECT_EQ(floor->count("enter", "left"), 2);
}

// Turns the other party's body static on the first contact, then dynamic again.
class TypeFlipper : public Component {
  public:
    int enters = 0, stays = 0;
    void onCollisionEnter2D(const Collision2D& c) override {
        ++enters;
        if (Rigidbody2D* rb = c.rigidbody.get()) {
            rb->setBodyType(RigidbodyType2D::Static);
            // Applied after the reports: it still reads as asked.
            EXPECT_EQ(rb->bodyType(), RigidbodyType2D::Static);
        }
    }
    void onCollisionStay2D(const Collision2D&) override { ++stays; }
};

TEST_F(PhysicsTest, NoReportIsLostWhenAHandlerChangesABodysType) {
    load(scene({ground(), droppedBox("a", -2), droppedBox("b", 2)}));
    auto* flipper = obj("ground")->addComponent<TypeFlipper>();
    Recorder* a = record("a");
    Recorder* b = record("b");
    steps(40);
    // Both boxes land in the same step: the first handler's change does not hide the
    // second box's report from either side.
    ASSERT_EQ(flipper->enters, 2);
    EXPECT_EQ(a->count("enter"), 1);
    EXPECT_EQ(b->count("enter"), 1);
    EXPECT_EQ(body("a")->bodyType(), RigidbodyType2D::Static);

    // Static on the ground: no contact is possible. Dynamic again: the pair touches again and
    // is a new enter only after it was reported gone.
    steps(2);
    EXPECT_EQ(a->count("exit"), 1);
    body("a")->setBodyType(RigidbodyType2D::Dynamic);
    steps(2);
    EXPECT_EQ(a->count("enter"), 2);
}

TEST_F(PhysicsTest, APairTouchingAcrossATypeChangeIsNotANewEnter) {
    load(scene({ground(), droppedBox()}));
    Recorder* box = record("box");
    steps(80);
    ASSERT_EQ(box->count("enter"), 1);
    Rigidbody2D* rb = body("box");
    rb->setMass(3);
    rb->setBodyType(RigidbodyType2D::Kinematic);
    rb->setBodyType(RigidbodyType2D::Dynamic);
    int stays = box->count("stay");
    steps(5);
    EXPECT_EQ(box->count("enter"), 1);
    EXPECT_EQ(box->count("exit"), 0);
    EXPECT_EQ(box->count("stay"), stays + 5);
    EXPECT_FLOAT_EQ(rb->mass(), 3);
}

// Destroys its own object on the first contact.
class SelfDestroyer : public Component {
  public:
    void onCollisionEnter2D(const Collision2D&) override { world()->destroy(gameObject()); }
};

TEST_F(PhysicsTest, DestroyingAnObjectInAHandlerRemovesItFromTheWorld) {
    load(scene({ground(), droppedBox("a", -2), droppedBox("b", 2)}));
    obj("a")->addComponent<SelfDestroyer>();
    Recorder* floor = record("ground");
    steps(60);
    EXPECT_EQ(floor->count("enter", "a"), 1);
    EXPECT_EQ(floor->count("enter", "b"), 1);
    EXPECT_EQ(floor->count("stay", "a"), 0);
    EXPECT_EQ(floor->count("exit", "a"), 0);  // gone, not left
    EXPECT_EQ(e.find("a"), nullptr);
    EXPECT_EQ(Physics2D::overlapCircleAll(e.world(), {-2, 0.4f}, 0.5f).size(),
              1u);  // the ground only
}

TEST_F(PhysicsTest, IgnoredLayerPairsNeverTouch) {
    // A shot leaves from inside the shooter: their layers must not collide.
    load(scene({R"({"name":"settings","components":[{"type":"PhysicsSettings2D",
                  "fields":{"ignoreLayerCollisions":[[8,9]]}}]})",
                ground(),
                R"({"name":"hero","layer":8,"transform":{"position":[0,0.5,0]},
                  "components":[{"type":"Rigidbody2D"},{"type":"BoxCollider2D"}]})",
                R"({"name":"shot","layer":9,"transform":{"position":[0,0.5,0]},
                  "components":[{"type":"Rigidbody2D","fields":{"gravityScale":0}},
                  {"type":"BoxCollider2D","fields":{"size":[0.5,0.1]}}]})"}));
    Recorder* hero = record("hero");
    steps(20);
    EXPECT_EQ(hero->count("enter", "shot"), 0);
    EXPECT_EQ(hero->count("enter", "ground"), 1);
    EXPECT_NEAR(obj("shot")->transform().position().x, 0, 1e-4f);  // not pushed out
    EXPECT_TRUE(Physics2D::getIgnoreLayerCollision(e.world(), 9, 8));

    Physics2D::ignoreLayerCollision(e.world(), 8, 9, false);
    steps(2);
    EXPECT_EQ(hero->count("enter", "shot"), 1);
}

// A big scene that loses bodies before it ever steps (the load after it tears it down at
// once, or its own start removes some): the bodies that stay still find what they touch.
TEST_F(PhysicsTest, BodiesKeptFromABigSceneThatNeverSteppedStillTouch) {
    std::vector<std::string> objects{ground()};
    for (int i = 0; i < 400; ++i)
        objects.push_back(R"({"name":"box)" + std::to_string(i) + R"(","transform":{"position":[)" +
                          std::to_string(-9.5 + (i % 40) * 0.5) + "," +
                          std::to_string(0.25 + (i / 40) * 0.6) +
                          R"(,0]},"components":[{"type":"Rigidbody2D"},
                          {"type":"BoxCollider2D","fields":{"size":[0.4,0.4]}}]})");
    load(scene(objects));
    Recorder* kept = record("box0");
    for (int i = 1; i < 400; i += 2) e.destroy(obj("box" + std::to_string(i)));
    e.frame(0);  // frees them, no step
    steps(100);
    EXPECT_EQ(kept->count("enter", "ground"), 1);
    EXPECT_EQ(kept->count("exit"), 0);
    // The column above box0 stands: box40 rests on it rather than falling through.
    EXPECT_NEAR(obj("box40")->transform().position().y, 0.6f, 0.05f);
}

}  // namespace
}  // namespace engine::physics_test
