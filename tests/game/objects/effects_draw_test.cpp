#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "../core/game_test_fixture.hpp"
#include "engine/anim/particle_system.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/renderer.hpp"
#include "game/objects/balloon_evil.hpp"

namespace game::test {
namespace {

// The content's effects as a player sees them, on a 480x240 off-screen frame of 40 pixels
// a unit (wider than the 16:9 view, so its height sets the scale), the world origin in the
// middle, over black.
class EffectsDrawTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        e.setScreenSize(480, 240);
        ASSERT_TRUE(e.system<engine::Renderer>()->enable(true));
    }
    void stage(const std::string& objects) {
        load("fx", R"({"objects":[{"name":"cam","tag":"MainCamera","components":[{"type":"Camera",
            "fields":{"orthographicSize":3,"backgroundColor":[0,0,0,1]}}]},)" +
                       objects + "]}");
    }
    // Pixels of the frame whose hue is `want`'s (at any brightness), and how far the farthest
    // of them is from the world point `at`, in units.
    struct Found {
        int count = 0;
        float farthest = 0;
    };
    Found pixelsLike(engine::Color want, engine::Vec2 at) {
        auto shot = e.system<engine::Renderer>()->capture(0, 0, 480, 240);
        Found f;
        if (!shot) return f;
        float wm = std::max({want.r, want.g, want.b});
        for (int y = 0; y < 240; ++y)
            for (int x = 0; x < 480; ++x) {
                engine::Color c = shot->getPixel(x, y);
                float m = std::max({c.r, c.g, c.b});
                if (m < 0.15f) continue;
                if (std::fabs(c.r / m - want.r / wm) > 0.12f ||
                    std::fabs(c.g / m - want.g / wm) > 0.12f ||
                    std::fabs(c.b / m - want.b / wm) > 0.12f)
                    continue;
                ++f.count;
                float d = std::hypot((x - 240) / 40.0f - at.x, (y - 120) / 40.0f - at.y);
                f.farthest = std::max(f.farthest, d);
            }
        return f;
    }
};

TEST_F(EffectsDrawTest, APopThrowsShredsOfTheBalloonsColourThatAreGoneAfterTheirLifetime) {
    struct Case {
        const char* sprite;
        engine::Color color;
    } cases[] = {{"balloon_blue", {0x19 / 255.0f, 0x71 / 255.0f, 0xc2 / 255.0f, 1}},
                 {"balloon_yellow", {0xfa / 255.0f, 0xb0 / 255.0f, 0x05 / 255.0f, 1}}};
    for (const Case& c : cases) {
        stage(
            R"({"template":"objects/BalloonEvil","name":"balloon","transform":{"position":[1,0.5,0]},
            "components":[{"type":"Rigidbody2D","fields":{"bodyType":"Static"}},
              {"type":"SpriteRenderer","fields":{"sprite":{"asset":"sprites/)" +
            std::string(c.sprite) + R"("}}}]})");
        e.frame();
        auto* balloon = e.find("balloon")->getComponent<BalloonEvil>();
        balloon->forceDestroy();
        e.runFrames(6);
        Found f = pixelsLike(c.color, {1, 0.5f});
        EXPECT_GT(f.count, 150) << c.sprite;  // shreds, not a speck
        EXPECT_LT(f.farthest, 2.0f) << c.sprite;
        EXPECT_GT(f.farthest, 0.4f) << c.sprite;  // thrown outward, not a blot
        e.runSeconds(0.5);
        EXPECT_EQ(pixelsLike(c.color, {1, 0.5f}).count, 0) << c.sprite;
    }
}

}  // namespace
}  // namespace game::test
