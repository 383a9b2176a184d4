/*
 * Tests how Rigidbody2D turns mass, forces, velocities and constraints into motion, and how that
 * motion and the object's transform stay in agreement. Most tests load a scene, change the body or
 * its transform, run a number of fixed steps of 0.02 s and compare the result with a value worked
 * out by hand. Others follow the ties between bodies and colliders through destruction, reloading,
 * reparenting and bodies added at run time.
 */
#include "engine/physics/rigidbody2d.hpp"

#include <box2d/b2_world.h>
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "engine/physics/box_collider2d.hpp"
#include "engine/physics/circle_collider2d.hpp"
#include "physics_fixture.hpp"

namespace engine::physics_test {
namespace {

// A 2 x 1 box with no gravity, alone in the world.
std::string floatingBox(const std::string& extra = "") {
    // The extra text lands inside the fields of the Rigidbody2D, right after angularDrag, so it
    // must start with a comma.
    return scene({R"({"name":"box","components":[{"type":"Rigidbody2D","fields":{"gravityScale":0,
        "angularDrag":0)" +
                  extra + R"(}},{"type":"BoxCollider2D","fields":{"size":[2,1]}}]})"});
}

TEST_F(PhysicsTest, MassComesFromDensityAndAreaUnlessSetAndSurvivesTypeChanges) {
    load(floatingBox());
    Rigidbody2D* rb = body("box");
    // The automatic mass matches the area of the box, 2 * 1 = 2.
    EXPECT_NEAR(rb->mass(), 2.0f, 1e-4f);
    EXPECT_TRUE(rb->useAutoMass());
    rb->setMass(5);
    // Static and kinematic bodies have no mass in Box2D itself, so the value set by code has to
    // outlive the time spent in those types.
    for (auto t : {RigidbodyType2D::Static, RigidbodyType2D::Kinematic, RigidbodyType2D::Dynamic}) {
        rb->setBodyType(t);
        EXPECT_FLOAT_EQ(rb->mass(), 5) << static_cast<int>(t);
    }
    // The explicit mass is what the solver uses: a 10 N force for one step gives 10*0.02/5.
    rb->addForce({10, 0});
    steps(1);
    EXPECT_NEAR(rb->velocity().x, 0.04f, 1e-5f);
    // Going back to automatic mass drops the explicit 5 and works out 2 from the shape again.
    rb->setUseAutoMass(true);
    EXPECT_NEAR(rb->mass(), 2.0f, 1e-4f);
}

TEST_F(PhysicsTest, AForceActsForOneStepAndAnImpulseAtOnce) {
    load(floatingBox());
    Rigidbody2D* rb = body("box");
    rb->addForce({0, 100});
    steps(1);
    EXPECT_NEAR(rb->velocity().y, 100 * 0.02f / 2, 1e-4f);  // dv = F dt / m
    steps(3);
    // Three more steps without a new force leave the speed at 100 * 0.02 / 2 = 1; a force that
    // stayed on would have raised it to 4.
    EXPECT_NEAR(rb->velocity().y, 1.0f, 1e-4f);  // no lasting push
    rb->addForce({4, 0}, ForceMode2D::Impulse);
    steps(1);
    // An impulse is divided by the mass alone, with no step length: 4 / 2 = 2.
    EXPECT_NEAR(rb->velocity().x, 2.0f, 1e-4f);
}

TEST_F(PhysicsTest, ARelativeForcePushesAlongTheBodysAxes) {
    load(floatingBox());
    // Turned by 90 degrees, the body's own x axis points along world y, so the push of 100 must
    // show up as 100 * 0.02 / 2 = 1 on y and nothing on x.
    obj("box")->transform().setEulerAngles({0, 0, 90});
    steps(1);
    Rigidbody2D* rb = body("box");
    rb->addRelativeForce({100, 0});
    steps(1);
    EXPECT_NEAR(rb->velocity().x, 0, 1e-4f);
    EXPECT_NEAR(rb->velocity().y, 1.0f, 1e-4f);
}

TEST_F(PhysicsTest, AForceOnASleepingBodyWakesIt) {
    load(scene({ground(), R"({"name":"box","transform":{"position":[0,0.5,0]},
        "components":[{"type":"Rigidbody2D"},{"type":"BoxCollider2D"}]})"}));
    // 100 steps are 2 s of rest, enough for the box to fall asleep. The assert matters, because a
    // body still awake would prove nothing about waking.
    steps(100);
    Rigidbody2D* rb = body("box");
    ASSERT_FALSE(rb->isAwake());
    rb->addForce({0, 1000});
    steps(1);
    EXPECT_TRUE(rb->isAwake());
    EXPECT_GT(rb->velocity().y, 5);
}

TEST_F(PhysicsTest, ASleepingBodyKnockedAwakeInAStepFollowsItsBodyInThatStep) {
    load(scene({ground(), R"({"name":"box","transform":{"position":[0,0.5,0]},
        "components":[{"type":"Rigidbody2D"},{"type":"BoxCollider2D"}]})",
                R"({"name":"ball","transform":{"position":[-2,0.5,0]},"components":[
        {"type":"Rigidbody2D","fields":{"mass":20,"gravityScale":0}},
        {"type":"CircleCollider2D","fields":{"radius":0.3}}]})"}));
    Rigidbody2D* box = body("box");
    steps(100);
    // The box must be asleep before the ball starts, or the loop below would end without a step.
    ASSERT_FALSE(box->isAwake());
    // Nothing but the hit wakes the box: Box2D does, inside the step.
    body("ball")->setVelocity({8, 0});
    int step = 0;
    // The ball's front is at -2 + 0.3 = -1.7 and the box's side at -0.5. At 8 * 0.02 = 0.16 a step
    // the gap of 1.2 closes in about 8 steps; the limit of 50 only keeps a miss from looping for
    // ever.
    while (!box->isAwake() && step < 50) {
        steps(1);
        ++step;
    }
    ASSERT_TRUE(box->isAwake());
    Transform& t = obj("box")->transform();
    EXPECT_GT(box->position().x, 0);  // pushed in that very step
    EXPECT_FLOAT_EQ(t.position().x, box->position().x);
    EXPECT_FLOAT_EQ(t.position().y, box->position().y);
    // The two angles may differ by a full turn: 359.9 against -0.1 gives 360, which remainder
    // brings to 0.
    EXPECT_NEAR(std::remainder(t.eulerAngles().z - box->rotation(), 360.0f), 0, 1e-3f);
}

TEST_F(PhysicsTest, BodiesDestroyedOneAfterAnotherLeaveTheRestFollowed) {
    std::vector<std::string> boxes;
    // Boxes 1 wide and 2 apart fall side by side without touching, so no contact disturbs the
    // heights.
    for (int i = 0; i < 4; ++i)
        boxes.push_back(R"({"name":"b)" + std::to_string(i) + R"(","transform":{"position":[)" +
                        std::to_string(i * 2) + R"(,5,0]},"components":[{"type":"Rigidbody2D"},
            {"type":"BoxCollider2D"}]})");
    load(scene(boxes));
    // Each destroy between steps, the first before the list is tidied, the last after; the
    // colliders left behind stay where their body left them.
    std::map<std::string, float> left;
    for (const char* gone : {"b0", "b3", "b1"}) {
        // Only the component is destroyed, so the object and its collider can still be looked up
        // afterwards.
        e.destroy(body(gone));
        left[gone] = obj(gone)->transform().position().y;
        steps(2);
    }
    Rigidbody2D* kept = body("b2");
    // The remaining body has fallen through all six steps, and its transform must have come along.
    EXPECT_LT(kept->position().y, 4.95f);
    EXPECT_FLOAT_EQ(obj("b2")->transform().position().y, kept->position().y);
    for (auto& [name, y] : left) EXPECT_FLOAT_EQ(obj(name)->transform().position().y, y) << name;
}

TEST_F(PhysicsTest, ATornDownBodyTakesItsBox2DBodyWithIt) {
    // The body's own collider is destroyed after it: it must not find the dying body again.
    std::string s = scene({ground(), R"({"name":"box","transform":{"position":[0,0.5,0]},
        "components":[{"type":"Rigidbody2D"},{"type":"BoxCollider2D"}]})",
                           R"({"name":"crate","transform":{"position":[3,0.5,0]},
        "components":[{"type":"BoxCollider2D"},{"type":"Rigidbody2D"}]})"});
    // The box lists its body before its collider and the crate the other way round, so both orders
    // of tear-down are covered.
    load(s);
    int bodies = world().box2d().GetBodyCount();
    // Every load replaces the scene before it. A Box2D body left over from any of them would raise
    // the count above that of the first load.
    for (int i = 0; i < 3; ++i) {
        load(s);
        steps(1);
    }
    EXPECT_EQ(world().box2d().GetBodyCount(), bodies);
    // Destroyed alone, the body leaves its collider behind as a static one.
    e.destroy(body("box"));
    steps(1);
    auto* c = obj("box")->getComponent<Collider2D>();
    EXPECT_EQ(c->attachedRigidbody(), nullptr);
    // The total stays the same because the collider left behind still needs a body, now a static
    // one.
    EXPECT_EQ(world().box2d().GetBodyCount(), bodies);
    float y = obj("box")->transform().position().y;
    steps(10);
    EXPECT_FLOAT_EQ(obj("box")->transform().position().y, y);
    // The box is where it was, so a small circle at its centre finds its one collider; a fixture
    // left on the old body would show up here as a second hit.
    auto found = world().overlapCircleAll(obj("box")->transform().position().xy(), 0.1f);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], c);
}

TEST_F(PhysicsTest, AForceGivenJustBeforeATypeChangeIsKept) {
    load(scene({R"({"name":"arrow","components":[{"type":"Rigidbody2D",
        "fields":{"isKinematic":true,"gravityScale":0}},{"type":"BoxCollider2D"}]})"}));
    Rigidbody2D* rb = body("arrow");
    ASSERT_TRUE(rb->isKinematic());
    // Box2D ignores forces on a body that is not dynamic, so the new type must be in effect before
    // the force is applied. Kept, the force gives 50 * 0.02 / 1 = 1.
    rb->setIsKinematic(false);
    rb->addForce({50, 0});
    steps(1);
    EXPECT_NEAR(rb->velocity().x, 1.0f, 1e-4f);
}

TEST_F(PhysicsTest, DynamicBodiesMoveTheirTransformAndCodeMovesTeleport) {
    load(floatingBox(R"(,"velocity":[1,0],"angularVelocity":90)"));
    // One second at speed 1 and 90 degrees a second should end at x = 1, turned by 90 degrees.
    steps(50);  // 1 s
    Transform& t = obj("box")->transform();
    EXPECT_NEAR(t.position().x, 1.0f, 1e-3f);
    EXPECT_NEAR(t.eulerAngles().z, 90.0f, 0.1f);
    t.setPosition({-3, 2, 0.5f});
    t.setEulerAngles({0, 0, 0});
    steps(1);
    EXPECT_NEAR(body("box")->position().x, -3 + 0.02f, 1e-3f);  // teleported, velocity kept
    EXPECT_NEAR(t.position().y, 2.0f, 1e-3f);
    // Depth plays no part in 2D physics, so the z set by code must survive the write-back of the
    // position.
    EXPECT_FLOAT_EQ(t.position().z, 0.5f);
}

TEST_F(PhysicsTest, FrozenAxesAndRotationHold) {
    load(scene({R"({"name":"box","components":[{"type":"Rigidbody2D",
        "fields":{"constraints":["FreezePositionX","FreezeRotation"]}},{"type":"BoxCollider2D"}]})"}));
    Rigidbody2D* rb = body("box");
    // Both pushes are aimed at what is frozen: the force at x and the torque at the rotation.
    rb->addForce({500, 0});
    rb->addTorque(100);
    steps(25);
    EXPECT_FLOAT_EQ(obj("box")->transform().position().x, 0);
    EXPECT_LT(obj("box")->transform().position().y, -0.5f);  // gravity still acts
    EXPECT_FLOAT_EQ(rb->angularVelocity(), 0);
}

TEST_F(PhysicsTest, ScaledObjectsScaleTheirColliders) {
    load(scene({ground(), R"({"name":"ball","transform":{"position":[0,3,0],"scale":2},
        "components":[{"type":"Rigidbody2D"},{"type":"CircleCollider2D","fields":{"radius":0.5}}]})"}));
    // Three seconds are enough to fall and settle. The radius of 0.5 at scale 2 acts as 1, so the
    // centre rests at y = 1.
    steps(150);
    EXPECT_NEAR(obj("ball")->transform().position().y, 1.0f, 0.02f);  // radius 1 on the ground
    // Shrinking a ball at rest leaves a gap of 0.5 below it. It must get the new shape and fall
    // again, even if it had gone to sleep.
    obj("ball")->transform().setLocalScale({1, 1, 1});
    steps(100);
    EXPECT_NEAR(obj("ball")->transform().position().y, 0.5f, 0.02f);
}

TEST_F(PhysicsTest, NoStepRunsAtTimeScaleZero) {
    load(floatingBox(R"(,"velocity":[1,0])"));
    e.world().time().setTimeScale(0);
    long before = world().stepCount();
    // Frames at time scale 0 must not save up time either, or the three frames below would run
    // more than two steps.
    e.runFrames(30);
    EXPECT_EQ(world().stepCount(), before);
    EXPECT_FLOAT_EQ(obj("box")->transform().position().x, 0);
    e.world().time().setTimeScale(1);
    e.runFrames(3);  // 3/60 s: two steps, a remainder waits
    EXPECT_EQ(world().stepCount(), before + 2);
}

TEST_F(PhysicsTest, SceneDataRejectsBadBodyValues) {
    e.scenes().addScene("bad", R"({"objects":[{"name":"b","components":[{"type":"Rigidbody2D",
        "fields":{"bodyType":"wobbly","constraints":["FreezeNothing"]}}]}]})");
    // Loaded directly, because the fixture's load demands a scene with no errors.
    ASSERT_TRUE(e.scenes().loadNow("bad"));
    // One error for the unknown type and one for the unknown constraint; the body is still created
    // and keeps its default type.
    EXPECT_EQ(e.scenes().lastLoadErrors(), 2);
    EXPECT_EQ(body("b")->bodyType(), RigidbodyType2D::Dynamic);
}

TEST_F(PhysicsTest, ABodyAddedAtRunTimeTakesTheCollidersBelowIt) {
    load(scene({R"({"name":"crate","transform":{"position":[0,2,0]},
        "components":[{"type":"BoxCollider2D"}],
        "children":[{"name":"lid","transform":{"position":[0,0.6,0]},
                     "components":[{"type":"BoxCollider2D","fields":{"size":[1,0.2]}}]}]})"}));
    auto* lid = obj("crate/lid")->getComponent<Collider2D>();
    EXPECT_EQ(lid->attachedRigidbody(), nullptr);
    steps(10);
    EXPECT_FLOAT_EQ(obj("crate")->transform().position().y, 2);  // static
    auto* rb = obj("crate")->addComponent<Rigidbody2D>();
    // The collider of a child is taken over at once, without waiting for a step.
    EXPECT_EQ(lid->attachedRigidbody(), rb);
    // The mass sums both boxes: 1 * 1 + 1 * 0.2 = 1.2.
    EXPECT_NEAR(rb->mass(), 1.2f, 1e-4f);
    steps(10);
    EXPECT_LT(obj("crate")->transform().position().y, 1.9f);
    // The lid has no body of its own, so its offset from the crate must stay the same during the
    // fall.
    EXPECT_NEAR(obj("crate/lid")->transform().position().y - obj("crate")->transform().position().y,
                0.6f, 1e-4f);
    // Taken off the crate, the lid stands alone; put back, it rides again.
    obj("crate/lid")->transform().setParent(nullptr);
    steps(1);
    EXPECT_EQ(lid->attachedRigidbody(), nullptr);
    // Without a parent the lid is found at the top level, no longer under "crate/lid".
    e.find("lid")->transform().setParent(&obj("crate")->transform());
    steps(1);
    EXPECT_EQ(lid->attachedRigidbody(), rb);
    e.destroy(rb);
    // Destroying the body frees its colliders at once, while the changes of parent above are
    // checked after a step.
    EXPECT_EQ(lid->attachedRigidbody(), nullptr);
    float y = obj("crate")->transform().position().y;
    steps(10);
    EXPECT_FLOAT_EQ(obj("crate")->transform().position().y, y);
}

}  // namespace
}  // namespace engine::physics_test
