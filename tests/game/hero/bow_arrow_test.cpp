/*
 * Launches single arrows into a bare scene or one with a wall, and advances the world one physics
 * step per frame so that a count of steps is an exact time. After a number of steps it reads back
 * the sprite, the angle, the hit flag or the removal flag. Where an arrow may be removed during
 * the test it is held in a Ref, which turns false once the object is gone.
 */
#include "game/hero/bow_arrow.hpp"

#include <gtest/gtest.h>

#include "engine/physics/rigidbody2d.hpp"
#include "hero_scene.hpp"

namespace game::test {
namespace {

using engine::Vec3;

class BowArrowTest : public HeroTest {
  protected:
    // A loose arrow from the content's template, as the hero makes it, steps of 0.02 s.
    engine::GameObject* launch(Vec3 at, engine::Vec2 velocity, bool kinematic = false) {
        engine::GameObject* tpl = e.templates().load("hero/BowArrow");
        engine::GameObject* a = e.instantiate(tpl, at, {});
        a->setName("cloneBow");
        a->transform().setLocalScale({-1, 1, 1});
        auto* rb = a->getComponent<engine::Rigidbody2D>();
        rb->setIsKinematic(kinematic);
        rb->setVelocity(velocity);
        return a;
    }
    // A frame as long as one physics step, so 99 calls are 1.98 s.
    void step() { e.frame(engine::Time::kFixedDeltaTime); }
};

// The first step aims from the origin to the arrow's place, atan2(5, 2); from the second on the
// angle comes from its motion.
TEST_F(BowArrowTest, HiddenForExactlyOneStepThenTurnedAlongItsFlight) {
    load("sky", R"({"objects":[]})");
    engine::GameObject* a = launch({2, 5, 0}, {3, 4});
    auto* arrow = a->getComponent<BowArrow>();
    EXPECT_FALSE(arrow->sp->enabled());
    step();
    EXPECT_FALSE(arrow->sp->enabled());  // first step: hidden, turned from the origin
    EXPECT_NEAR(a->transform().eulerAngles().z, 68.20f, 0.01f);  // towards (2, 5)
    step();
    EXPECT_TRUE(arrow->sp->enabled());
    // Along the step just made: (3, 4 - 9.81 * 0.02) m/s, 51.74 degrees.
    EXPECT_NEAR(a->transform().eulerAngles().z, 51.74f, 0.02f);
}

TEST_F(BowArrowTest, RemovedTwoSecondsAfterItsFirstFreeStepEvenAfterAHit) {
    load("wall", R"({"objects":[{"name":"wall","transform":{"position":[4,5,0]},
        "components":[{"type":"BoxCollider2D","fields":{"size":[0.5,10]}}]}]})");
    engine::Ref<engine::GameObject> a = launch({2, 5, 0}, {10, 0});
    step();  // the first free step schedules the removal
    // The wall's near face is at x 3.75, so at 10 m/s the arrow covers the 1.75 units in about 9
    // steps, well inside these 25.
    for (int i = 0; i < 25; ++i) step();
    EXPECT_TRUE(a->getComponent<BowArrow>()->isHit);  // hit the wall meanwhile
    for (int i = 25; i < 99; ++i) step();
    ASSERT_TRUE(a);  // 1.98 s after
    step();
    step();
    EXPECT_FALSE(a);
}

TEST_F(BowArrowTest, AfterAHitItNoLongerTurnsAlongItsFlight) {
    load("wall", R"({"objects":[{"name":"wall","transform":{"position":[4,5,0]},
        "components":[{"type":"BoxCollider2D","fields":{"size":[0.5,10]}}]}]})");
    engine::GameObject* a = launch({2, 5, 0}, {10, 0});
    // Stops at the step of the hit; the assertion after it catches a loop that ran out without
    // one.
    for (int i = 0; i < 25 && !a->getComponent<BowArrow>()->isHit; ++i) step();
    ASSERT_TRUE(a->getComponent<BowArrow>()->isHit);
    // Falling freely far from the wall, it keeps the angle it has.
    auto* rb = a->getComponent<engine::Rigidbody2D>();
    a->transform().setPosition({-5, 5, 0});
    // Falling straight down would turn it to 270, so 123 can't be mistaken for a followed flight.
    a->transform().setEulerAngles({0, 0, 123});
    rb->setVelocity({0, -5});
    // Any spin left from the hit would change the angle by itself.
    rb->setAngularVelocity(0);
    step();
    step();
    EXPECT_NEAR(a->transform().eulerAngles().z, 123, 0.5f);
}

// The resting arrow starts at (0, 20), where the first step turns it to 90, so the 0 has to come
// from the second step and its zero velocity.
TEST_F(BowArrowTest, FallingStraightDownPointsDownAndAtRestPointsAlongX) {
    load("sky", R"({"objects":[]})");
    engine::GameObject* down = launch({0, 0, 0}, {0, -5});
    engine::GameObject* rest = launch({0, 20, 0}, {0, 0});
    rest->getComponent<engine::Rigidbody2D>()->setGravityScale(0);
    step();
    step();
    EXPECT_NEAR(down->transform().eulerAngles().z, 270, 0.01f);  // -90
    EXPECT_NEAR(rest->transform().eulerAngles().z, 0, 0.01f);
}

TEST_F(BowArrowTest, AKinematicArrowNeitherTurnsNorRemovesItself) {
    load("sky", R"({"objects":[]})");
    engine::Ref<engine::GameObject> a = launch({2, 5, 0}, {0, 0}, true);
    // 3 s, well past the 2 s at which a free arrow goes.
    for (int i = 0; i < 150; ++i) step();
    ASSERT_TRUE(a);
    EXPECT_FLOAT_EQ(a->transform().eulerAngles().z, 0);
    EXPECT_FALSE(a->getComponent<BowArrow>()->removalScheduled());
    EXPECT_TRUE(a->getComponent<BowArrow>()->sp->enabled());
}

TEST_F(BowArrowTest, RemovingTheComponentKeepsTheArrow) {
    load("sky", R"({"objects":[]})");
    engine::Ref<engine::GameObject> a = launch({0, 5, 0}, {1, 0});
    step();
    step();
    // By now the removal is scheduled; it must go with the component.
    e.destroy(a->getComponent<BowArrow>());
    float z = a->transform().eulerAngles().z;
    // A static body doesn't fall or spin, so the angle can be compared after the 3 s.
    a->getComponent<engine::Rigidbody2D>()->setBodyType(engine::RigidbodyType2D::Static);
    for (int i = 0; i < 150; ++i) step();
    ASSERT_TRUE(a);
    EXPECT_FLOAT_EQ(a->transform().eulerAngles().z, z);
}

}  // namespace
}  // namespace game::test
