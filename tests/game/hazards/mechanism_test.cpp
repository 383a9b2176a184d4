/*
 * Runs the moving hazards in small physics scenes: a grinder disc, paired wheels, a hinged blade
 * and a floor that drops sliced pieces. Contacts come from real simulated bodies, so the tests
 * step frame by frame until a state shows up, with a frame limit, and then check what follows.
 * Stage builders take the one part that varies, such as a tag, a partner or a bar's name. The
 * random draws are scripted, so the piece test depends on which piece lands first.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "../core/game_test_fixture.hpp"
#include "engine/physics/circle_collider2d.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "engine/physics3d/rigidbody3d.hpp"
#include "engine/platform/random.hpp"
#include "engine/time/time.hpp"
#include "game/hazards/hinge_blade.hpp"
#include "game/hazards/move_wheel.hpp"
#include "game/hazards/piece_slide_killer.hpp"
#include "game/hazards/rotate_item.hpp"

namespace game::test {
namespace {

class MechanismTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        // Comes after the base SetUp so that this scale stands. The grinder test changes it midway
        // and puts it back itself.
        e.world().time().setTimeScale(1);
    }
    int logged(const std::string& fragment) {
        int n = 0;
        for (const auto& l : e.world().log().captured())
            if (l.find(fragment) != std::string::npos) ++n;
        return n;
    }
};

// A grinder disc at the origin with a ball of the given tag resting on it.
std::string grinderStage(const std::string& tag, const std::string& fields) {
    // The radii add up to 0.6, so at 0.62 the ball starts just clear of the disc and settles on
    // its very top. The tests that wait for contacts use speed 0, so the disc does not carry it
    // off.
    return R"({"objects":[
      {"name":"grinder","components":[{"type":"CircleCollider2D","fields":{"radius":0.5}},
        {"type":"RotateItem","fields":{)" +
           fields + R"(}}]},
      {"name":"load","tag":")" +
           tag +
           R"(","transform":{"position":[0,0.62,0]},"components":[
        {"type":"Rigidbody2D","fields":{"mass":1}},{"type":"CircleCollider2D","fields":{"radius":0.1}}]}]})";
}

TEST_F(MechanismTest, TheGrinderSwitchesOffAListedObjectAtItsFiftyFirstStayReport) {
    load("grind", grinderStage("sheep", R"("speed":0,"tags":["Metal","sheep"])"));
    auto* grinder = e.find("grinder")->getComponent<RotateItem>();
    engine::GameObject* ball = e.find("load");
    auto* collider = ball->getComponent<engine::CircleCollider2D>();
    // An object without an entry counts as zero. The lookup uses find so that asking does not add
    // an entry to the grinder's own map.
    auto count = [&] {
        auto it = grinder->listObjEffect.find(ball->instanceId());
        return it == grinder->listObjEffect.end() ? 0 : it->second;
    };
    // Stops at the limit itself to show that 50 reports are still tolerated and that the next one
    // switches the collider off.
    for (int i = 0; i < 600 && count() < RotateItem::kOverstayReports; ++i) e.frame();
    EXPECT_EQ(count(), 50);
    EXPECT_TRUE(collider->enabled());
    // Waits for the count to move instead of assuming that each frame brings a new report.
    for (int i = 0; i < 10 && count() == 50; ++i) e.frame();
    EXPECT_EQ(count(), 51);
    EXPECT_FALSE(collider->enabled());
    e.runSeconds(1);
    EXPECT_LT(ball->transform().position().y, 0);  // fell through
}

TEST_F(MechanismTest, TheGrinderDropsLoosePiecesAtOnceAndIgnoresUnlistedTags) {
    // The tag list is empty here, so the piece is dropped for its PieceSlice tag alone, without
    // being listed.
    load("pieces", grinderStage("PieceSlice", R"("speed":0,"tags":[])"));
    e.runSeconds(0.5);
    EXPECT_FALSE(e.find("load")->getComponent<engine::CircleCollider2D>()->enabled());
    load("other", grinderStage("sheep", R"("speed":0,"tags":["Metal"])"));
    e.runSeconds(2);
    EXPECT_TRUE(e.find("load")->getComponent<engine::CircleCollider2D>()->enabled());
    // An unlisted tag is not even counted, so the ball could rest there for any time without
    // nearing the limit.
    EXPECT_TRUE(e.find("grinder")->getComponent<RotateItem>()->listObjEffect.empty());
}

TEST_F(MechanismTest, TheGrinderTurnsByFramesAlsoWhilePaused) {
    load("turn", grinderStage("x", R"("speed":-2,"tags":[])"));
    auto* grinder = e.find("grinder")->getComponent<RotateItem>();
    e.runFrames(10);
    e.world().time().setTimeScale(0);
    e.runFrames(10);
    e.world().time().setTimeScale(1);
    int turned = grinder->rotate;
    // Twenty frames at -2 degrees would give -40, and the bound leaves room for two without a
    // turn. Had the ten paused frames not counted, the total would be near -20.
    EXPECT_LE(turned, -36);  // 2 degrees a frame, from the first update
    // The angle is read back between 0 and 360, so -40 appears as 320. The sum holds while the
    // disc has made less than one full turn.
    EXPECT_NEAR(e.find("grinder")->transform().localEulerAngles().z, 360.0f + turned, 1e-3);
}

// Two wheels on the ground that are each other's partners; a post left of the first.
std::string wheelStage(const std::string& partnerOfA) {
    // The ground's top is at 0 and both wheels start touching it. Wheel A has 0.8 to roll before
    // its left edge at -0.3 meets the post's face at -1.1, while nothing stands in wheel B's way.
    return R"({"objects":[
      {"name":"ground","tag":"ground","transform":{"position":[0,-0.2,0]},
       "components":[{"type":"BoxCollider2D","fields":{"size":[40,0.4]}}]},
      {"name":"post","transform":{"position":[-1.2,0.5,0]},
       "components":[{"type":"BoxCollider2D","fields":{"size":[0.2,1]}}]},
      {"name":"wheelA","transform":{"position":[0,0.3,0]},"components":[
        {"type":"Rigidbody2D","fields":{"mass":0.5}},{"type":"CircleCollider2D","fields":{"radius":0.3}},
        {"type":"MoveWheel","fields":{"moveToLeft":true,"wheelOther":)" +
           partnerOfA + R"(}}]},
      {"name":"wheelB","transform":{"position":[3,0.3,0]},"components":[
        {"type":"Rigidbody2D","fields":{"mass":0.5}},{"type":"CircleCollider2D","fields":{"radius":0.3}},
        {"type":"MoveWheel","fields":{"moveToLeft":false,"wheelOther":{"ref":"wheelA","component":"MoveWheel"}}}]}]})";
}

TEST_F(MechanismTest, PartnerWheelsReverseTogetherAfterABump) {
    load("wheels", wheelStage(R"({"ref":"wheelB","component":"MoveWheel"})"));
    auto* a = e.find("wheelA")->getComponent<MoveWheel>();
    auto* b = e.find("wheelB")->getComponent<MoveWheel>();
    auto* bodyA = e.find("wheelA")->getComponent<engine::Rigidbody2D>();
    e.runFrames(2);
    EXPECT_FLOAT_EQ(a->speed, -0.5f);
    EXPECT_FLOAT_EQ(b->speed, 0.5f);
    for (int i = 0; i < 300 && !a->isVacham; ++i) e.frame();
    ASSERT_TRUE(a->isVacham);  // rolled into the post
    // During the second after the bump the wheel pushes harder in its old direction, and its
    // partner does not change yet.
    EXPECT_FLOAT_EQ(a->speed, -1.5f);
    EXPECT_FLOAT_EQ(b->speed, 0.5f);
    e.runSeconds(1.05);
    EXPECT_FALSE(a->isVacham);
    // The reversal starts from the plain 0.5, not from the raised 1.5. B turns as well although it
    // hit nothing, which shows that the bump reaches it through its partner.
    EXPECT_FLOAT_EQ(a->speed, 0.5f);
    EXPECT_FLOAT_EQ(b->speed, -0.5f);
    e.runSeconds(1);
    EXPECT_GT(bodyA->velocity().x, 0);  // rolling away from the post
}

TEST_F(MechanismTest, AWheelThatIsItsOwnPartnerLogsAndReversesAlone) {
    load("self", wheelStage(R"({"ref":"wheelA","component":"MoveWheel"})"));
    auto* a = e.find("wheelA")->getComponent<MoveWheel>();
    e.runFrames(2);
    EXPECT_EQ(logged("is its own partner"), 1);
    for (int i = 0; i < 300 && !a->isVacham; ++i) e.frame();
    e.runSeconds(1.05);
    // Turning itself and then its partner would flip the same speed twice, from -0.5 to 0.5 and
    // back, so a wheel paired with itself has to turn just once.
    EXPECT_FLOAT_EQ(a->speed, 0.5f);
}

// A blade hanging from a world hinge at the origin, let go 60 degrees to the right, with a
// bar in its way on the near side of the bottom.
std::string bladeStage(const std::string& barName) {
    // The blade's box reaches from 0.2 to 1.8 below the hinge, which is why the test follows the
    // local point at -1.8 as its tip. The bar spans x 0.45 to 0.65, short of the bottom at x 0.
    return R"({"objects":[
      {"name":"blade","transform":{"rotation":[0,0,60]},"components":[
        {"type":"Rigidbody3D","fields":{"mass":1}},
        {"type":"BoxCollider3D","fields":{"size":[0.2,1.6,0.2],"center":[0,-1,0]}},
        {"type":"HingeJoint3D","fields":{"axis":[0,0,1]}},
        {"type":"HingeBlade"}]},
      {"name":")" +
           barName +
           R"(","transform":{"position":[0.55,-1.7,0]},"components":[
        {"type":"BoxCollider3D","fields":{"size":[0.2,0.2,1]}}]}]})";
}

// The name becomes the test's suffix, bar is the name given to the bar object, and kicked tells
// whether a strong rebound is expected.
struct BladeCase {
    const char* name;
    const char* bar;
    bool kicked;
};

class BladeTest : public MechanismTest, public ::testing::WithParamInterface<BladeCase> {};

TEST_P(BladeTest, TheBladeIsKickedBackFromItsBar) {
    load("blade", bladeStage(GetParam().bar));
    engine::Transform& t = e.find("blade")->transform();
    auto tipX = [&] { return t.transformPoint({0, -1.8f, 0}).x; };
    float start = tipX();
    EXPECT_NEAR(start, 1.8f * std::sin(60 * engine::kDeg2Rad), 1e-3);
    // The impossible start value stays if the blade never rebounds. The kicked cases then fail,
    // and the unkicked one passes.
    float lowest = start, after = -1e9f;
    bool passed = false;
    for (int i = 0; i < 120; ++i) {
        e.frame();
        float x = tipX();
        if (!passed && x < lowest) lowest = x;
        // The turn counts once the tip has come back 0.05 from its lowest x, so small jitter at
        // the bar is not taken for a rebound. With a lowest of 0.70 that is beyond 0.75, and from
        // then on only the furthest return is tracked.
        if (!passed && x > lowest + 0.05f) passed = true;
        if (passed) after = std::max(after, x);
    }
    // The blade's face meets the bar's upper right corner at about 25 degrees, which puts the tip
    // near x 0.77, inside these bounds.
    EXPECT_GT(lowest, 0.2f);  // the bar stopped it before the bottom
    EXPECT_LT(lowest, 0.8f);
    // For a lowest x of 0.77 a kick must carry the tip past 1.27, and a plain bounce must stay
    // under 1.07. The gap between keeps the two outcomes apart.
    if (GetParam().kicked)
        EXPECT_GT(after, lowest + 0.5f);
    else
        EXPECT_LT(after, lowest + 0.3f);
}

// The cases fit a match where the bar's name is contained in "bar_hinge": "hinge" is, while the
// longer "bar_hinge2" is not. GoogleTest needs the suffixes to be unique and free of spaces or
// punctuation.
INSTANTIATE_TEST_SUITE_P(Bars, BladeTest,
                         ::testing::Values(BladeCase{"barHinge", "bar_hinge", true},
                                           BladeCase{"partOfIt", "hinge", true},
                                           BladeCase{"longer", "bar_hinge2", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MechanismTest, ThePieceKillerDropsAPieceOnADrawOfZeroOnly) {
    // Piece p1 has 0.3 to fall and p2 has 1.0, and this fixes the order of their draws. Changing
    // either height can swap which piece gets the zero.
    auto stage = R"({"objects":[
      {"name":"floor","components":[{"type":"BoxCollider2D","fields":{"size":[4,0.2]}},{"type":"PieceSlideKiller"}]},
      {"name":"p1","tag":"PieceSlice","transform":{"position":[-1,0.5,0]},"components":[
        {"type":"Rigidbody2D","fields":{"mass":1}},{"type":"CircleCollider2D","fields":{"radius":0.1}}]},
      {"name":"p2","tag":"PieceSlice","transform":{"position":[1,1.2,0]},"components":[
        {"type":"Rigidbody2D","fields":{"mass":1}},{"type":"CircleCollider2D","fields":{"radius":0.1}}]}]})";
    // Scripted before the load so that the values are in place when the first piece lands.
    e.world().service<engine::Random>().script({4, 0});  // p1 lands first and draws 4, p2 draws 0
    load("killer", stage);
    e.runSeconds(1);
    EXPECT_TRUE(e.find("p1")->getComponent<engine::CircleCollider2D>()->enabled());
    EXPECT_FALSE(e.find("p2")->getComponent<engine::CircleCollider2D>()->enabled());
    // Empties the script so that none of its values are left for later draws.
    e.world().service<engine::Random>().script({});
}

}  // namespace
}  // namespace game::test
