/*
 * Checks that a component hides its own object when it starts, and does so only once.
 */
#include "game/menus/hide_on_start.hpp"

#include <gtest/gtest.h>

#include "../core/game_test_fixture.hpp"

namespace game::test {
namespace {

using HideOnStartTest = GameTest;

TEST_F(HideOnStartTest, HidesItsObjectBeforeTheFirstFrameAndStaysOutOfTheWayAfter) {
    load("level3", R"({"objects": [{"name": "hidden", "components": [{"type": "HideOnStart"}]}]})");
    engine::GameObject* go = e.find("hidden");
    ASSERT_NE(go, nullptr) << "present in the scene until it starts";
    e.frame();
    EXPECT_FALSE(go->activeSelf());
    // Running more frames after this shows that the hiding belongs to the start and is not
    // repeated in each frame.
    go->setActive(true);
    e.runFrames(2);
    EXPECT_TRUE(go->activeSelf()) << "shown again by someone else, it stays shown";
}

}  // namespace
}  // namespace game::test
