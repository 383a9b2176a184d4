#include <gtest/gtest.h>

#include "engine/engine.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "engine/platform/random.hpp"
#include "game/core/game_state.hpp"
#include "game/level/main_script.hpp"

namespace {

// The heaviest scene of blasts the content holds (the physics benchmark steps it); no map lists it.
TEST(BlastWall, ItsBlastsBreakTheWallIntoMoreThan150Bodies) {
    engine::Engine e;
    e.world().service<engine::Random>().seed(20);
    ASSERT_TRUE(e.scenes().loadNow("BlastWall"));
    e.runSeconds(5);
    int bodies = 0;
    for (auto* rb : e.findObjectsOfType<engine::Rigidbody2D>()) bodies += rb != nullptr;
    EXPECT_GE(bodies, 150);
    EXPECT_GE(e.findGameObjectsWithTag("PieceSlice").size(), 120u);
}

}  // namespace
