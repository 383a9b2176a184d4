#include <gtest/gtest.h>

#include <algorithm>

#include "../core/game_test_fixture.hpp"
#include "engine/physics/hinge_joint2d.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/time/time.hpp"
#include "game/hazards/hammer_trap.hpp"
#include "game/hazards/switch_hammer.hpp"
#include "game/hazards/switch_hinge.hpp"
#include "game/hazards/switch_saw.hpp"

namespace game::test {
namespace {

// A lever on the ground at the origin (top face at y 0.1), its lamp, its message and a
// hinged wheel the hinge switch drives or the saw switch frees.
std::string leverStage(const std::string& switchType, const std::string& fields,
                       const std::string& extra = "") {
    std::string drive = switchType == "SwitchHammer"
                            ? R"("hammerTrap":{"ref":"hammer"})"
                            : R"("Hinge":{"ref":"wheel","component":"HingeJoint2D"})";
    return R"({"objects":[
      {"name":"ground","tag":"ground","transform":{"position":[0,-1,0]},
       "components":[{"type":"BoxCollider2D","fields":{"size":[20,0.4]}}]},
      {"name":"lamp","components":[{"type":"SpriteRenderer","fields":{"color":[0,1,0,1]}}]},
      {"name":"mess","active":false,"transform":{"scale":[0.2,0.2,1]}},
      {"name":"wheel","transform":{"position":[4,2,0]},"components":[
        {"type":"Rigidbody2D","fields":{"gravityScale":0}},
        {"type":"CircleCollider2D","fields":{"radius":0.3}},
        {"type":"HingeJoint2D","fields":{"useMotor":true,"motor":{"motorSpeed":200,"maxMotorTorque":500}}}]},
      {"name":"drop","transform":{"position":[4,-3,0]}},
      {"name":"gear"},
      {"name":"hammer","transform":{"position":[4,0,0]},"components":[
        {"type":"HammerTrap","fields":{"playOnStart":false,"moveHere":{"ref":"drop"},"gearItem":{"ref":"gear"}}}]},
      {"name":"switch","components":[
        {"type":"SpriteRenderer","fields":{"sprite":{"asset":"sprites/switch_on"}}},
        {"type":"BoxCollider2D","fields":{"size":[0.6,0.2]}},
        {"type":")" +
           switchType + R"(","fields":{"off":{"asset":"sprites/switch_off"},
          "lightAlert":{"ref":"lamp","component":"SpriteRenderer"},"mess":{"ref":"mess"},)" +
           drive + (fields.empty() ? "" : "," + fields) + "}}]}" + extra + "]}";
}

// A 1 kg box whose bottom is `height` above the lever's top; it falls once released.
std::string box(float height, const std::string& tag = "Untagged",
                const std::string& name = "box") {
    return R"(,{"name":")" + name + R"(","tag":")" + tag + R"(","transform":{"position":[0,)" +
           std::to_string(0.1f + 0.1f + height) + R"(,0]},"components":[
        {"type":"Rigidbody2D","fields":{"mass":1,"simulated":false}},
        {"type":"BoxCollider2D","fields":{"size":[0.2,0.2]}}]})";
}

class SwitchTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        e.world().time().setTimeScale(1);
    }
    void release(const std::string& name = "box") {
        e.find(name)->getComponent<engine::Rigidbody2D>()->setSimulated(true);
    }
    engine::HingeJoint2D* hinge() { return e.find("wheel")->getComponent<engine::HingeJoint2D>(); }
    engine::Color lamp() { return e.find("lamp")->getComponent<engine::SpriteRenderer>()->color; }
    bool messShown() {
        engine::Transform* t = nullptr;
        for (auto& go : e.objects())
            if (go->isAlive() && go->name() == "mess") t = &go->transform();
        return t && t->gameObject()->activeSelf();
    }
};

// An inelastic 1 kg hit weighs about m·v: the 3.0 threshold sits near a 0.4 m fall.
struct DropCase {
    const char* name;
    float height;
    bool toggles;
};

class SwitchDropTest : public SwitchTest, public ::testing::WithParamInterface<DropCase> {};

TEST_P(SwitchDropTest, ADroppedBoxTogglesFromTheHeightTheThresholdImplies) {
    load("drop", leverStage("SwitchHinge", "", box(GetParam().height)));
    e.runSeconds(1.2);  // past the message's first second
    release();
    e.runSeconds(1.5);
    auto* sw = e.find("switch")->getComponent<SwitchHinge>();
    EXPECT_EQ(sw->isOn, !GetParam().toggles);
    EXPECT_EQ(hinge()->useMotor(), !GetParam().toggles);
    EXPECT_EQ(messShown(), !GetParam().toggles);
    if (GetParam().toggles) {
        EXPECT_EQ(lamp(), engine::Color::black());
        EXPECT_FLOAT_EQ(hinge()->motor().motorSpeed, 50);  // speedOff
        EXPECT_FLOAT_EQ(hinge()->motor().maxMotorTorque, 500);
    }
}

INSTANTIATE_TEST_SUITE_P(Heights, SwitchDropTest,
                         ::testing::Values(DropCase{"nudge", 0.05f, false},
                                           DropCase{"belowThreshold", 0.25f, false},
                                           DropCase{"aboveThreshold", 0.6f, true},
                                           DropCase{"high", 1.5f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SwitchTest, GroundNeverWorksASwitchAndAToggleLocksOutForTenSeconds) {
    load("lock", leverStage("SwitchHinge", R"("moveByClock":false)",
                            box(1.0f, "arrow") + box(1.0f, "ground", "slab")));
    e.find("slab")->transform().setPosition({0, 2.5f, 0});
    release("slab");
    e.runSeconds(1.5);
    auto* sw = e.find("switch")->getComponent<SwitchHinge>();
    EXPECT_TRUE(sw->isOn);  // the heavy slab is tagged ground
    e.destroy(e.find("slab"));
    e.frame();
    release();  // an arrow's tip: a strong hit
    e.runSeconds(1);
    EXPECT_FALSE(sw->isOn);
    EXPECT_FALSE(sw->isActive);
    EXPECT_FLOAT_EQ(hinge()->motor().motorSpeed, -50);  // moveByClock false turns it round
    e.find("box")->transform().setPosition({0, 1.0f, 0});
    e.runSeconds(1);
    EXPECT_FALSE(sw->isOn);  // struck again inside the lock-out
    e.runSeconds(8.5);
    EXPECT_TRUE(sw->isActive);
    e.find("box")->transform().setPosition({0, 1.0f, 0});
    e.runSeconds(1);
    EXPECT_TRUE(sw->isOn);
    EXPECT_TRUE(hinge()->useMotor());
    EXPECT_FLOAT_EQ(hinge()->motor().motorSpeed, -200);
    EXPECT_EQ(lamp(), (engine::Color{0, 1, 0, 1}));
}

TEST_F(SwitchTest, HammerCycleWithItsSwitchAndAPause) {
    load("hammer", leverStage("SwitchHammer", "", box(1.0f, "bowArrow")));
    auto* trap = e.find("hammer")->getComponent<HammerTrap>();
    engine::Transform& h = e.find("hammer")->transform();
    engine::Transform& gear = e.find("gear")->transform();
    // Runs `seconds`, giving the lowest and highest hammer heights and the highest gear angle.
    auto watch = [&](double seconds) {
        struct {
            float low = 1e9f, high = -1e9f, gear = 0;
        } r;
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) {
            e.frame();
            r.low = std::min(r.low, h.position().y);
            r.high = std::max(r.high, h.position().y);
            r.gear = std::max(r.gear, gear.eulerAngles().z);
        }
        return r;
    };
    e.runSeconds(1);
    EXPECT_FLOAT_EQ(h.position().y, 0);  // rests until switched
    release();
    e.runSeconds(0.5);  // the box falls 1 m in about 0.45 s
    auto* sw = e.find("switch")->getComponent<SwitchHammer>();
    ASSERT_FALSE(sw->isOn);
    EXPECT_TRUE(trap->play);
    e.runSeconds(0.7);
    float mid = h.position().y;
    EXPECT_LT(mid, 0);
    EXPECT_GT(mid, -3);
    e.world().time().setTimeScale(0);
    e.runSeconds(2);
    EXPECT_FLOAT_EQ(h.position().y, mid);  // the pause freezes it mid-drop
    e.world().time().setTimeScale(1);
    auto drop = watch(1.3);  // the rest of the 2 s drop
    EXPECT_NEAR(drop.low, -3, 0.02);
    EXPECT_NEAR(drop.gear, 180, 1);  // numerically up to 180, never the short way round
    auto lift = watch(1.0);
    EXPECT_NEAR(lift.high, 0, 0.02);  // back at its rest height within the 1 s lift
    e.runSeconds(0.3);
    EXPECT_LT(h.position().y, -0.3);  // and dropping again

    // Turned back on: the drop under way ends, the hammer lifts and rests.
    e.runSeconds(9);  // past the lock-out
    e.find("box")->transform().setPosition({0, 1.0f, 0});
    e.runSeconds(0.6);
    EXPECT_TRUE(sw->isOn);
    EXPECT_FALSE(trap->play);
    e.runSeconds(6);
    EXPECT_NEAR(h.position().y, 0, 1e-3);
    auto rest = watch(3);
    EXPECT_NEAR(rest.low, 0, 1e-3);
    EXPECT_NEAR(gear.eulerAngles().z, 0, 1e-3);
}

TEST_F(SwitchTest, SawSwitchFiresOnceAtItsThreshold) {
    load("saw", leverStage("SwitchSaw", "", box(0.6f) + box(1.0f, "arrow", "dart")));
    e.find("dart")->transform().setPosition({0.2f, 3, 0});
    e.runSeconds(1.2);
    release();
    e.runSeconds(1);
    auto* sw = e.find("switch")->getComponent<SwitchSaw>();
    EXPECT_FALSE(sw->isOn);
    EXPECT_EQ(e.find("wheel")->getComponent<engine::HingeJoint2D>(), nullptr);  // broken
    EXPECT_EQ(lamp(), engine::Color::black());
    EXPECT_FALSE(messShown());
    release("dart");  // a strong hit on a switch already off says nothing
    e.runSeconds(1);
    EXPECT_FALSE(messShown());
    e.find("box")->transform().setPosition({0, 0.5f, 0});  // a weak hit does
    e.runSeconds(1);
    EXPECT_TRUE(messShown());
}

TEST_F(SwitchTest, ASwitchWithNoTargetLogsOnceAndStillToggles) {
    e.world().log().clearCaptured();
    load("none", R"({"objects":[
      {"name":"switch","components":[{"type":"BoxCollider2D","fields":{"size":[0.6,0.2]}},
        {"type":"SwitchHammer"}]},
      {"name":"dart","tag":"arrow","transform":{"position":[0,1,0]},"components":[
        {"type":"Rigidbody2D","fields":{"mass":1}},{"type":"BoxCollider2D","fields":{"size":[0.2,0.2]}}]}]})");
    e.runSeconds(1.5);
    auto* sw = e.find("switch")->getComponent<SwitchHammer>();
    EXPECT_FALSE(sw->isOn);
    int lines = 0;
    for (const auto& l : e.world().log().captured())
        if (l.find("has no hammerTrap") != std::string::npos) ++lines;
    EXPECT_EQ(lines, 1);
}

}  // namespace
}  // namespace game::test
