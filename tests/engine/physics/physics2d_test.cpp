/*
 * Checks the Physics2D world queries, overlapCircleAll and raycast, against small JSON scenes
 * loaded through the shared fixture. A scene is loaded, the queries run straight away with no step
 * in between, and the colliders found are compared by the names of their objects. The overlap test
 * then moves one object and destroys one collider, to show that later queries follow such changes
 * at once.
 */
#include "engine/physics/physics2d.hpp"

#include <gtest/gtest.h>

#include "engine/physics/collider2d.hpp"
#include "physics_fixture.hpp"

namespace engine::physics_test {
namespace {

// Keeps the order and any duplicates of the input, so one comparison checks both.
std::vector<std::string> names(const std::vector<Collider2D*>& cs) {
    std::vector<std::string> out;
    for (Collider2D* c : cs) out.push_back(c->gameObject()->name());
    return out;
}

TEST_F(PhysicsTest, OverlapCircleGivesEachColliderOnceInCreationOrder) {
    load(scene(
        {R"({"name":"far","transform":{"position":[5,0,0]},"components":[{"type":"CircleCollider2D"}]})",
         R"({"name":"cup","transform":{"position":[0.5,0,0]},"components":[{"type":"Rigidbody2D",
            "fields":{"bodyType":"Static"}},{"type":"PolygonCollider2D","fields":{"points":
            [[-1,0],[1,0],[1,1],[0.6,1],[0.6,0.2],[-0.6,0.2],[-0.6,1],[-1,1]]}}]})",
         R"({"name":"zone","components":[{"type":"BoxCollider2D","fields":{"isTrigger":true}}]})",
         R"({"name":"edge","transform":{"position":[0,-0.8,0]},"components":[{"type":"EdgeCollider2D"}]})",
         R"({"name":"off","components":[{"type":"CircleCollider2D","enabled":false}]})"}));
    // The cup's split fixtures count once; the trigger is included; "off" is switched off.
    EXPECT_EQ(names(Physics2D::overlapCircleAll(e.world(), {0, 0}, 1)),
              (std::vector<std::string>{"cup", "zone", "edge"}));
    // The small circle sits at the centre of "far", which the circle of radius 1 around the origin
    // did not reach.
    EXPECT_EQ(names(Physics2D::overlapCircleAll(e.world(), {5, 0}, 0.1f)),
              (std::vector<std::string>{"far"}));
    EXPECT_TRUE(Physics2D::overlapCircleAll(e.world(), {0, 5}, 1).empty());
    // A negative radius finds nothing, though radius 1 at the same centre found three colliders.
    EXPECT_TRUE(Physics2D::overlapCircleAll(e.world(), {0, 0}, -1).empty());
    // Moved by code before any step: the query sees the new place.
    obj("far")->transform().setPosition({0, 3, 0});
    EXPECT_EQ(names(Physics2D::overlapCircleAll(e.world(), {0, 3}, 0.1f)),
              (std::vector<std::string>{"far"}));
    // A destroyed collider leaves the world with it; its object stays.
    e.destroy(obj("zone")->getComponent<Collider2D>());
    EXPECT_EQ(names(Physics2D::overlapCircleAll(e.world(), {0, 0}, 1)),
              (std::vector<std::string>{"cup", "edge"}));
}

TEST_F(PhysicsTest, RaycastFindsTheNearestCollider) {
    load(scene({ground(), R"({"name":"wall","transform":{"position":[3,1,0]},
                  "components":[{"type":"BoxCollider2D"}]})"}));
    RaycastHit2D hit = Physics2D::raycast(e.world(), {0, 1}, {1, 0}, 10);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->gameObject()->name(), "wall");
    // The near face of the wall is at 3 - 0.5 = 2.5, and its normal points back towards the start
    // of the ray.
    EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.x, -1, 1e-4f);
    // Nothing lies above the start, and a hit without a collider tests false.
    EXPECT_FALSE(Physics2D::raycast(e.world(), {0, 1}, {0, 1}, 10));
    EXPECT_EQ(Physics2D::raycast(e.world(), {0, 1}, {0, -1}, 10).collider->gameObject()->name(),
              "ground");
}

}  // namespace
}  // namespace engine::physics_test
