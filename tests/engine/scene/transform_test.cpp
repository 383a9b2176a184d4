/*
 * Changes something above the leaf of a small object tree and checks what the leaf then reports.
 * The table test runs one change per fresh tree and compares world position, angles and scale,
 * then sends a point through the transform and back. A second test demands bit-exact equality with
 * the parent's own arithmetic, where the first allows rounding. The last follows the active flag
 * down the same tree through switches, a new parent and a destroy.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/engine.hpp"

namespace engine {
namespace {

// The tolerance takes up the rounding left by turning vectors. Angles are compared as plain
// numbers too, so 359.99999 does not match 0, and expected angles must be written in the form
// eulerAngles() returns, such as 270 for a turn of -90.
void expectNear(Vec3 a, Vec3 b, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

// root (at 1,0) > mid (1 to the right of it) > leaf (1 to the right of that); another root at
// (0,10). The leaf's world placement is read once before each change, so that a kept one that
// missed the change would show.
struct Chain {
    // Members initialise in this order, so the engine must come first and a parent before its
    // child. The engine is also destroyed last.
    Engine e;
    GameObject* root = e.createObject("root");
    GameObject* mid = e.createObject("mid", &root->transform());
    GameObject* leaf = e.createObject("leaf", &mid->transform());
    GameObject* other = e.createObject("other");
    Chain() {
        root->transform().setPosition({1, 0, 0});
        mid->transform().setLocalPosition({1, 0, 0});
        leaf->transform().setLocalPosition({1, 0, 0});
        other->transform().setPosition({0, 10, 0});
    }
    Transform& t() { return leaf->transform(); }
};

TEST(Transform, WorldPlacementFollowsAChangeAnywhereUpTheChain) {
    struct Case {
        const char* change;
        // Takes the chain as an argument because the table is built before any chain exists.
        std::function<void(Chain&)> apply;
        Vec3 position, euler, scale;
    };
    const Case cases[] = {
        {"root moved",
         [](Chain& c) {
             c.root->transform().setPosition({5, 1, 0});
         },
         {7, 1, 0},
         {0, 0, 0},
         {1, 1, 1}},
        {"root turned",
         [](Chain& c) {
             // The turn swings both offsets from x to y: mid goes to (1,1) and leaf to (1,2),
             // while root stays at (1,0).
             c.root->transform().setLocalEulerAngles({0, 0, 90});
         },
         {1, 2, 0},
         {0, 0, 90},
         {1, 1, 1}},
        {"mid scaled",
         [](Chain& c) {
             // The scale stretches leaf's offset but not mid's own, so x is 1 + 1 + 2 * 1 = 4.
             c.mid->transform().setLocalScale({2, 3, 1});
         },
         {4, 0, 0},
         {0, 0, 0},
         {2, 3, 1}},
        {"root turned by rotate()",
         [](Chain& c) {
             c.root->transform().rotate({0, 0, -90});
         },
         {1, -2, 0},
         {0, 0, 270},
         {1, 1, 1}},
        {"mid moved under the other root, placement kept",
         [](Chain& c) { c.mid->transform().setParent(&c.other->transform()); },
         {3, 0, 0},
         {0, 0, 0},
         {1, 1, 1}},
        {"mid moved under the other root, local placement kept",
         [](Chain& c) { c.mid->transform().setParent(&c.other->transform(), false); },
         {2, 10, 0},
         {0, 0, 0},
         {1, 1, 1}},
        {"mid taken out of the chain",
         [](Chain& c) { c.mid->transform().setParent(nullptr, false); },
         {2, 0, 0},
         {0, 0, 0},
         {1, 1, 1}},
        {"root tilted about x",
         [](Chain& c) {
             // The offsets lie along x, the axis of the turn, so only the angles change.
             c.root->transform().setLocalEulerAngles({45, 0, 0});
         },
         {3, 0, 0},
         {45, 0, 0},
         {1, 1, 1}},
    };
    for (const Case& k : cases) {
        // A new chain per case keeps one change from adding to the next.
        Chain c;
        expectNear(c.t().position(), {3, 0, 0}, std::string(k.change) + ", before");
        (void)c.t().eulerAngles();
        (void)c.t().lossyScale();
        k.apply(c);
        expectNear(c.t().position(), k.position, std::string(k.change) + ": position");
        expectNear(c.t().eulerAngles(), k.euler, std::string(k.change) + ": angles");
        expectNear(c.t().lossyScale(), k.scale, std::string(k.change) + ": scale");
        // A point through the chain and back lands where it started.
        expectNear(c.t().inverseTransformPoint(c.t().transformPoint({0.5f, 0.25f, 0})),
                   {0.5f, 0.25f, 0}, std::string(k.change) + ": round trip");
    }
}

// Levels replay the same way from run to run only if a kept placement reads exactly what the
// chain works out afresh.
TEST(Transform, KeptPlacementIsTheChainsOwnToTheLastBit) {
    Chain c;
    c.root->transform().setLocalEulerAngles({0, 0, 33.3f});
    c.root->transform().setLocalScale({1.7f, -0.3f, 1});
    c.mid->transform().setLocalEulerAngles({0, 0, 71.9f});
    c.mid->transform().setLocalPosition({0.37f, -1.13f, 0});
    (void)c.t().position();
    // Comes after the position was read, so the value kept by that read is out of date and must be
    // dropped.
    c.mid->transform().setLocalScale({0.9f, 1.1f, 1});
    Transform& mid = c.mid->transform();
    EXPECT_EQ(c.t().position().x, mid.transformPoint(c.t().localPosition()).x);
    EXPECT_EQ(c.t().position().y, mid.transformPoint(c.t().localPosition()).y);
    // Float sums depend on their order, so this adds from the leaf upwards. Root's negative y
    // scale does not enter the expected angle.
    float z = c.t().localEulerAngles().z + mid.localEulerAngles().z +
              c.root->transform().localEulerAngles().z;
    EXPECT_EQ(c.t().eulerAngles().z, repeatAngle(z));
}

TEST(Transform, ActiveInHierarchyFollowsAncestorsAndParentChanges) {
    Chain c;
    ASSERT_TRUE(c.leaf->activeInHierarchy());
    c.root->setActive(false);
    EXPECT_FALSE(c.leaf->activeInHierarchy());
    c.mid->transform().setParent(&c.other->transform());
    EXPECT_TRUE(c.leaf->activeInHierarchy()) << "moved out of the inactive branch";
    c.other->setActive(false);
    EXPECT_FALSE(c.leaf->activeInHierarchy());
    // With the other root on again, mid's own switch is the only cause left for the next result.
    c.other->setActive(true);
    c.mid->setActive(false);
    EXPECT_FALSE(c.leaf->activeInHierarchy());
    EXPECT_TRUE(c.other->activeInHierarchy());
    c.e.destroy(c.leaf);
    EXPECT_FALSE(c.leaf->activeInHierarchy()) << "destroyed";
}

}  // namespace
}  // namespace engine
