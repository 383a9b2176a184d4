/*
 * Gives the 2D physics tests an engine, a way to load scenes from JSON text and a component that
 * records contact callbacks. A test builds its scene text from object strings, loads it, looks
 * objects up by path and advances the engine by whole physics steps. A recorder has to be added
 * after the load and before the steps whose contacts matter. Log capture runs from set-up to
 * tear-down.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/debug_log.hpp"
#include "engine/engine.hpp"
#include "engine/physics/collision2d.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigidbody2d.hpp"

namespace engine::physics_test {

// Writes down every contact report its object receives.
class Recorder : public Component {
  public:
    // Both add functions fill this by position, so a change to the order of the fields must be
    // made there too.
    struct Report {
        std::string kind;   // "enter", "stay", "exit", "trigger-enter", ...
        std::string other;  // the other collider's object
        std::string body;   // the other body's object (collisions)
        float impulse = 0;
        int points = 0;
        long step = 0;
        Vec2 normal;  // of the first contact point
        Vec2 relativeVelocity;
    };
    std::vector<Report> reports;

    // An empty other matches reports about any object; otherwise both kind and name must be equal.
    int count(const std::string& kind, const std::string& other = "") const {
        int n = 0;
        for (auto& r : reports)
            if (r.kind == kind && (other.empty() || r.other == other)) ++n;
        return n;
    }
    void onCollisionEnter2D(const Collision2D& c) override { add("enter", c); }
    void onCollisionStay2D(const Collision2D& c) override { add("stay", c); }
    void onCollisionExit2D(const Collision2D& c) override { add("exit", c); }
    void onTriggerEnter2D(Collider2D& c) override { addTrigger("trigger-enter", c); }
    void onTriggerStay2D(Collider2D& c) override { addTrigger("trigger-stay", c); }
    void onTriggerExit2D(Collider2D& c) override { addTrigger("trigger-exit", c); }

  private:
    // Read while the callback runs, so a report carries the step count of that moment.
    long step() const { return world()->system<PhysicsWorld>()->stepCount(); }
    // A null object becomes an empty name and a report without contacts gets a zero normal, so
    // neither is dereferenced.
    void add(const std::string& kind, const Collision2D& c) {
        reports.push_back(
            {kind, c.colliderObject ? c.colliderObject->name() : "",
             c.bodyObject ? c.bodyObject->name() : "", c.normalImpulseSum(), c.contactCount(),
             step(), c.contacts.empty() ? Vec2{} : c.contacts.front().normal, c.relativeVelocity});
    }
    // A trigger has no collision data: body name, impulse and points stay empty or zero.
    void addTrigger(const std::string& kind, Collider2D& c) {
        reports.push_back({kind, c.gameObject()->name(), "", 0, 0, step()});
    }
};

class PhysicsTest : public ::testing::Test {
  protected:
    void SetUp() override { e.world().log().startCapture(); }
    void TearDown() override { e.world().log().stopCapture(); }

    // A failed ASSERT here leaves only this function; the calling test goes on.
    void load(const std::string& json) {
        e.scenes().addScene("physics", json);
        ASSERT_TRUE(e.scenes().loadNow("physics"));
        ASSERT_EQ(e.scenes().lastLoadErrors(), 0);
    }
    // An unknown path is recorded as a failure and null is still returned.
    GameObject* obj(const std::string& path) {
        GameObject* g = e.find(path);
        EXPECT_NE(g, nullptr) << path;
        return g;
    }
    Recorder* record(const std::string& path) { return obj(path)->addComponent<Recorder>(); }
    Rigidbody2D* body(const std::string& path) { return obj(path)->getComponent<Rigidbody2D>(); }
    // One fixed step per call (frames of exactly the step length).
    void steps(int n) { e.runFrames(n, Time::kFixedDeltaTime); }
    PhysicsWorld& world() { return *e.system<PhysicsWorld>(); }

    Engine e;
};

// A ground box 20 wide whose top is at y = 0.
inline std::string ground() {
    // With no Rigidbody2D it is a static collider: centre -0.5 plus half the height 1 gives the
    // top at 0.
    return R"({"name":"ground","transform":{"position":[0,-0.5,0]},
               "components":[{"type":"BoxCollider2D","fields":{"size":[20,1]}}]})";
}

inline std::string scene(const std::vector<std::string>& objects) {
    std::string s = R"({"objects":[)";
    // The comma goes before each object except the first, so an empty list still gives valid JSON.
    for (size_t i = 0; i < objects.size(); ++i) s += (i ? "," : "") + objects[i];
    return s + "]}";
}

}  // namespace engine::physics_test
