#include "engine/scene/position_constraint.hpp"

#include <gtest/gtest.h>

#include "engine/engine.hpp"

using namespace engine;

namespace {

// The follower takes its source's world place when it wakes and again after each frame, also
// after being hidden while the source moved.
TEST(PositionConstraint, FollowsItsSourceOnEnableAndAfterEachFrame) {
    Engine e;
    ASSERT_TRUE(e.scenes().loadFromText("s", R"({"objects":[
        {"name":"leader","transform":{"position":[-3,1,0]}},
        {"name":"overlay","transform":{"position":[5,5,0]},"children":[
          {"name":"aim","transform":{"position":[9,9,0]},
           "components":[{"type":"PositionConstraint","fields":{"source":{"ref":"leader"}}}]}]}]})"));
    GameObject* aim = e.find("overlay/aim");
    ASSERT_TRUE(aim);
    EXPECT_EQ(aim->transform().position(), Vec3(-3, 1, 0));
    e.find("leader")->transform().setPosition({2, -1, 0});
    e.frame();
    EXPECT_EQ(aim->transform().position(), Vec3(2, -1, 0));
    GameObject* overlay = e.find("overlay");
    overlay->setActive(false);
    e.find("leader")->transform().setPosition({0, 4, 0});
    overlay->setActive(true);
    EXPECT_EQ(aim->transform().position(), Vec3(0, 4, 0));
}

}  // namespace
