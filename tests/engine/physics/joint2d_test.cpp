/*
 * Hinge and fixed joints are tried in small JSON scenes under fixed steps. A test loads its scene,
 * fetches the joint from its object, runs some steps and then reads connection state, position or
 * turning speed. Break listeners have to be added before the step that breaks the joint, since the
 * component is gone afterwards. In the hanging-box tests gravity supplies the load, so the box's
 * height shows whether the joint still holds.
 */
#include "engine/physics/joint2d.hpp"

#include <gtest/gtest.h>

#include "engine/physics/fixed_joint2d.hpp"
#include "engine/physics/hinge_joint2d.hpp"
#include "physics_fixture.hpp"

namespace engine::physics_test {
namespace {

// A 1 kg box hanging from a hinge to the world: at rest the pin carries m * g = 9.81 N.
std::string hangingBox(const std::string& jointType, const std::string& fields) {
    // The extra fields are pasted straight after the anchor, so a non-empty string must begin with
    // a comma.
    return scene({R"({"name":"box","components":[{"type":"Rigidbody2D"},{"type":"BoxCollider2D"},
        {"type":")" +
                  jointType + R"(","fields":{"anchor":[0,0.5])" + fields + "}}]}"});
}

struct BreakCase {
    float breakForce;
    bool breaks;
};

class HingeBreakTest : public PhysicsTest, public ::testing::WithParamInterface<BreakCase> {};

TEST_P(HingeBreakTest, BreaksWhenTheLoadReachesTheBreakForce) {
    const BreakCase& c = GetParam();
    load(hangingBox("HingeJoint2D", ",\"breakForce\":" + std::to_string(c.breakForce)));
    auto* hinge = obj("box")->getComponent<HingeJoint2D>();
    int heard = 0;
    hinge->addBreakListener([&](Joint2D& j) {
        ++heard;
        EXPECT_TRUE(j.isBroken());
    });
    // The reference turns false once the component is destroyed, so its survival can be checked
    // without touching the raw pointer.
    Ref<HingeJoint2D> ref(hinge);
    steps(30);
    EXPECT_EQ(heard, c.breaks ? 1 : 0);
    EXPECT_EQ(static_cast<bool>(ref), !c.breaks);  // a broken joint's component goes
    float y = obj("box")->transform().position().y;
    if (c.breaks) {
        // Free fall over 30 steps of 0.02 s covers about 1.8 m, well past this bound.
        EXPECT_LT(y, -1.0f);
    } else {
        EXPECT_NEAR(y, 0, 0.01f);
    }
}

// The 9.81 N load lies between 9.5 and 10.5, so those two cases bracket the limit closely, while 0
// and 1000 are the extremes.
INSTANTIATE_TEST_SUITE_P(Loads, HingeBreakTest,
                         ::testing::Values(BreakCase{0, true}, BreakCase{5, true},
                                           BreakCase{9.5f, true}, BreakCase{10.5f, false},
                                           BreakCase{1000, false}));

TEST_F(PhysicsTest, ABreakForceOfZeroBreaksAtTheNextStep) {
    load(hangingBox("HingeJoint2D", ""));
    steps(20);
    auto* hinge = obj("box")->getComponent<HingeJoint2D>();
    ASSERT_TRUE(hinge->isConnected());
    bool broke = false;
    hinge->addBreakListener([&](Joint2D&) { broke = true; });
    // The hinge has already held for 20 steps, so the break can only come from the new limit.
    hinge->setBreakForce(0);
    steps(1);
    EXPECT_TRUE(broke);
    EXPECT_EQ(obj("box")->getComponent<HingeJoint2D>(), nullptr);
}

TEST_F(PhysicsTest, AJointSwitchedOffLetsGoAndHoldsAgainWhenOn) {
    load(hangingBox("FixedJoint2D", ""));
    auto* weld = obj("box")->getComponent<FixedJoint2D>();
    steps(10);
    EXPECT_NEAR(obj("box")->transform().position().y, 0, 0.01f);
    weld->setEnabled(false);
    steps(10);
    EXPECT_FALSE(weld->isConnected());
    // The fallen height is saved before the weld returns, because the weld must hold the box here
    // and not pull it back to y = 0.
    float y = obj("box")->transform().position().y;
    EXPECT_LT(y, -0.1f);
    weld->setEnabled(true);
    steps(10);
    EXPECT_TRUE(weld->isConnected());
    EXPECT_NEAR(obj("box")->transform().position().y, y, 0.01f);  // welded where it was
}

TEST_F(PhysicsTest, AHingeMotorTurnsAtItsSpeed) {
    load(scene({R"({"name":"wheel","components":[{"type":"Rigidbody2D","fields":{"gravityScale":0}},
        {"type":"CircleCollider2D"},{"type":"HingeJoint2D","fields":{"useMotor":true,
        "motor":{"motorSpeed":90,"maxMotorTorque":1000}}}]})"}));
    steps(50);
    auto* hinge = obj("wheel")->getComponent<HingeJoint2D>();
    EXPECT_NEAR(hinge->jointSpeed(), 90.0f, 1.0f);
    EXPECT_NEAR(body("wheel")->angularVelocity(), 90.0f, 1.0f);
    auto m = hinge->motor();
    m.motorSpeed = 0;
    hinge->setMotor(m);
    hinge->setUseMotor(false);
    EXPECT_FALSE(hinge->useMotor());
}

TEST_F(PhysicsTest, AHingeBetweenTwoBodiesPinsThemAtTheAnchor) {
    // The anchor is in the bar's own space: -1 from a centre at x = 1 puts the pivot at x = 0, the
    // post's centre.
    load(scene(
        {R"({"name":"post","components":[{"type":"Rigidbody2D","fields":{"bodyType":"Static"}},
                  {"type":"BoxCollider2D","fields":{"size":[0.2,0.2]}}]})",
         R"({"name":"bar","transform":{"position":[1,0,0]},
                  "components":[{"type":"Rigidbody2D"},{"type":"BoxCollider2D","fields":{"size":[2,0.1]}},
                  {"type":"HingeJoint2D","fields":{"anchor":[-1,0],"connectedBody":{"ref":"post"}}}]})"}));
    steps(100);
    // The bar swings down about the post's centre: its centre stays 1 m from it.
    Vec3 p = obj("bar")->transform().position();
    EXPECT_NEAR(Vec2(p.x, p.y).length(), 1.0f, 0.02f);
    // The distance is 1 m from the start, so this drop is what proves that the bar moved.
    EXPECT_LT(p.y, -0.3f);
}

}  // namespace
}  // namespace engine::physics_test
