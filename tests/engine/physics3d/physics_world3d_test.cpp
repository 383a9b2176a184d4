/*
 * Runs 3D physics through a whole engine to check contact reports, relative forces and hinges. The
 * helper makes objects directly in code, with or without a body, and the tests then let frames run
 * and compare transforms, velocities and the names a listener has collected. Contacts are watched
 * from both sides, by a listener on the falling box and one on the floor.
 */
#include "engine/physics3d/physics_world3d.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.hpp"
#include "engine/physics3d/box_collider3d.hpp"
#include "engine/physics3d/collision_listener3d.hpp"
#include "engine/physics3d/hinge_joint3d.hpp"
#include "engine/physics3d/rigidbody3d.hpp"
#include "engine/time/time.hpp"

namespace engine {
namespace {

// Writes down the names of the objects it is told about.
class Listener : public Component, public CollisionListener3D {
  public:
    std::vector<std::string> enters, exits;
    void onCollisionEnter3D(const Collision3D& c) override {
        // Both names are joined, so a test sees which object has the collider and which stands for
        // the body.
        enters.push_back(c.colliderObject->name() + "/" + c.bodyObject->name());
    }
    void onCollisionExit3D(const Collision3D& c) override {
        exits.push_back(c.colliderObject->name());
    }
};

class World3DTest : public ::testing::Test {
  protected:
    void SetUp() override { e.world().time().setTimeScale(1); }
    GameObject* box(const std::string& name, Vec3 at, bool body, Vec3 size = {1, 1, 1}) {
        GameObject* go = e.createObject(name);
        go->transform().setPosition(at);
        // An object without a body serves as a fixed obstacle. The size is set before any frame
        // has run.
        if (body) go->addComponent<Rigidbody3D>();
        go->addComponent<BoxCollider3D>()->size = size;
        return go;
    }
    Engine e;
};

TEST_F(World3DTest, AFallingBoxReportsOneEnterNamingTheOtherObject) {
    GameObject* floor = box("floor", {0, -0.5f, 0}, false, {4, 1, 4});
    GameObject* crate = box("crate", {0, 1, 0}, true, {0.5f, 0.5f, 0.5f});
    auto* onCrate = crate->addComponent<Listener>();
    auto* onFloor = floor->addComponent<Listener>();
    e.runSeconds(1.5);
    // The floor has no Rigidbody3D, yet it is named as the body too. The single entry also shows
    // that lasting contact does not repeat the enter.
    EXPECT_EQ(onCrate->enters, std::vector<std::string>{"floor/floor"});
    EXPECT_EQ(onFloor->enters, std::vector<std::string>{"crate/crate"});
    EXPECT_NEAR(crate->transform().position().y, 0.25f, 0.02f);  // resting on the floor
    crate->transform().setPosition({0, 3, 0});                   // taken away by code
    // The box cannot fall 3 units in 0.2 s, so it does not land again.
    e.runSeconds(0.2);
    EXPECT_EQ(onCrate->exits, std::vector<std::string>{"floor"});
}

TEST_F(World3DTest, AForceActsOverOneStepAlongTheBodysOwnAxes) {
    GameObject* go = box("puck", {0, 0, 0}, true);
    auto* rb = go->getComponent<Rigidbody3D>();
    rb->useGravity = false;
    rb->mass = 2;
    go->transform().setEulerAngles({0, 0, 90});  // its x axis points up
    e.frame();
    rb->addRelativeForce({100, 0, 0});
    // Three frames of 1/60 s last longer than one step of 0.02 s, so a force applied more than
    // once would give too high a speed.
    e.runFrames(3);
    EXPECT_NEAR(rb->velocity().x, 0, 1e-3);
    EXPECT_NEAR(rb->velocity().y, 100 * Time::kFixedDeltaTime / 2, 1e-3);  // F dt / m
}

TEST_F(World3DTest, AHingeHoldsItsPivotWhileTheBodySwings) {
    GameObject* arm = box("arm", {0, 0, 0}, true, {0.2f, 1, 0.2f});
    // The box reaches from the pivot to local y = -1. Turned by 90 degrees it points along world
    // +x and starts out level.
    arm->getComponent<BoxCollider3D>()->center = {0, -0.5f, 0};
    arm->transform().setEulerAngles({0, 0, 90});
    arm->addComponent<HingeJoint3D>();
    e.runSeconds(0.5);
    EXPECT_NEAR(arm->transform().position().x, 0, 0.03f);
    EXPECT_NEAR(arm->transform().position().y, 0, 0.03f);
    float z = arm->transform().eulerAngles().z;
    // Hanging straight down is 0 degrees. A swing past it wraps to just below 360, so both sides
    // are accepted.
    EXPECT_TRUE(z < 80 || z > 280) << z;  // it swung down
}

}  // namespace
}  // namespace engine
