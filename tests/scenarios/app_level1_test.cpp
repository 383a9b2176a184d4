/*
 * Compares a real screenshot of level1 with positions and colours that probeLevel reads from the
 * same level loaded inside the test, without drawing.
 */
#include <gtest/gtest.h>

#include "engine/core/debug_log.hpp"
#include "engine/render/texture.hpp"
#include "scenarios/app_level_probe.hpp"
#include "scenarios/app_runner.hpp"

namespace {

using namespace engine;

TEST(AppLevel1, HeadlessScreenshotShowsTheHeroAndTheBalloonsWhereTheyAre) {
    auto expected = app_test::probeLevel("level1").targets;
    ASSERT_FALSE(expected.empty()) << "level1 has no hero or balloons";
    int heroes = 0;
    // Balloons alone would pass the check above, so heroes are counted separately.
    for (const auto& t : expected) heroes += t.hero;
    EXPECT_GE(heroes, 1);

    app_test::TempDir tmp;
    std::string shot = (tmp.path() / "level1.png").string();
    auto run =
        app_test::runApp({"--headless", "--scene", "level1", "--frames", "1", "--seed", "1",
                          "--data-dir", (tmp.path() / "data").string(), "--screenshot", shot});
    ASSERT_EQ(run.status, 0) << run.output;
    engine::DebugLog log;
    auto png = Texture::loadFile(log, shot);
    ASSERT_TRUE(png);
    // The probe projected its targets for 1280 x 720, its default, so the points below hold only
    // at this size.
    ASSERT_EQ(png->width(), 1280);
    ASSERT_EQ(png->height(), 720);
    for (const auto& t : expected) {
        int x = static_cast<int>(t.screen.x), y = static_cast<int>(t.screen.y);
        Color got = png->getPixel(x, y);
        SCOPED_TRACE(t.name + " at " + std::to_string(x) + "," + std::to_string(y));
        // The tolerance is about 13 steps of 255 per channel.
        EXPECT_NEAR(got.r, t.expected.r, 0.05f);
        EXPECT_NEAR(got.g, t.expected.g, 0.05f);
        EXPECT_NEAR(got.b, t.expected.b, 0.05f);
    }
}

}  // namespace
