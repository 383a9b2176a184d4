#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "../core/game_test_fixture.hpp"
#include "engine/anim/particle_system.hpp"
#include "engine/platform/random.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/renderer.hpp"
#include "game/hazards/bomb.hpp"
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
        // Particles come from the run's random source: a fixed seed draws the same frames
        // every run, so the pixel counts below cannot fall short by chance.
        e.world().service<engine::Random>().seed(11);
        e.setScreenSize(480, 240);
        ASSERT_TRUE(e.system<engine::Renderer>()->enable(true));
    }
    void stage(const std::string& objects) {
        load("fx", R"({"objects":[{"name":"cam","tag":"MainCamera","components":[{"type":"Camera",
            "fields":{"orthographicSize":3,"backgroundColor":[0,0,0,1]}}]},)" +
                       objects + "]}");
    }
    // Pixels of the frame that `like` takes, and how far the farthest of them is from the world
    // point `at`, in units.
    struct Found {
        int count = 0;
        float farthest = 0;
    };
    template <class Like>
    Found pixelsWhere(Like like, engine::Vec2 at) {
        auto shot = e.system<engine::Renderer>()->capture(0, 0, 480, 240);
        Found f;
        if (!shot) return f;
        for (int y = 0; y < 240; ++y)
            for (int x = 0; x < 480; ++x) {
                if (!like(shot->getPixel(x, y))) continue;
                ++f.count;
                float d = std::hypot((x - 240) / 40.0f - at.x, (y - 120) / 40.0f - at.y);
                f.farthest = std::max(f.farthest, d);
            }
        return f;
    }
    // Those whose hue is `want`'s, at any brightness.
    Found pixelsLike(engine::Color want, engine::Vec2 at) {
        float wm = std::max({want.r, want.g, want.b});
        return pixelsWhere(
            [&](engine::Color c) {
                float m = std::max({c.r, c.g, c.b});
                return m >= 0.15f && std::fabs(c.r / m - want.r / wm) <= 0.12f &&
                       std::fabs(c.g / m - want.g / wm) <= 0.12f &&
                       std::fabs(c.b / m - want.b / wm) <= 0.12f;
            },
            at);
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

// Smoke is a mid grey; sparks and the flash are yellow to orange. The bomb itself is near black.
TEST_F(EffectsDrawTest, ALitFuseSparksThenTheBlastPuffsSmokeAndThrowsSparksThatAreGone) {
    auto smoke = [](engine::Color c) {
        float hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
        return hi > 0.2f && hi < 0.75f && hi - lo < 0.1f;
    };
    auto spark = [](engine::Color c) {
        return c.r > 0.6f && c.g < 0.9f * c.r && c.b < 0.35f * c.r;
    };
    stage(R"({"template":"objects/Bomb","name":"bomb","transform":{"position":[-1,0,0]},
        "components":[{"type":"Rigidbody2D","fields":{"bodyType":"Static"}}]})");
    e.frame();
    Found smokeBefore = pixelsWhere(smoke, {-1, 0}), sparksBefore = pixelsWhere(spark, {-1, 0});
    e.find("bomb")->getComponent<Bomb>()->forceDestroy();
    e.runSeconds(1);
    Found fuse = pixelsWhere(spark, {-1, 0});
    EXPECT_GT(fuse.count, sparksBefore.count + 5) << "the lit fuse sparks";
    EXPECT_LT(fuse.farthest, 0.8f);
    e.runSeconds(2.1);  // the rest of the fuse, then the flash and the first sparks
    EXPECT_GT(pixelsWhere(spark, {-1, 0}).count, sparksBefore.count + 20);
    e.runSeconds(0.3);  // the flash is gone, the smoke swells
    EXPECT_GT(pixelsWhere(smoke, {-1, 0}).count, smokeBefore.count + 400);
    e.runSeconds(0.4);
    EXPECT_GT(pixelsWhere(smoke, {-1, 0}).count, smokeBefore.count + 400) << "it lingers";
    e.runSeconds(2.3);
    EXPECT_LE(pixelsWhere(smoke, {-1, 0}).count, smokeBefore.count);
    EXPECT_LE(pixelsWhere(spark, {-1, 0}).count, sparksBefore.count);
    EXPECT_EQ(e.find("EffectBlast(Clone)"), nullptr);
}

// A piece of a block lies across a fire at (-1, 0), its middle at (0.8, 0): flames burn on the
// piece, smoke rises from the fire, and both are gone once they end. The piece draws nothing;
// the fire's own flame and sprite are there before and after.
TEST_F(EffectsDrawTest, WhatAFireSetsAlightBurnsInFlamesAndTheFireSmokes) {
    auto flame = [](engine::Color c) {
        return c.r > 0.6f && c.g > 0.3f * c.r && c.g < 0.95f * c.r && c.b < 0.35f * c.r;
    };
    auto smoke = [](engine::Color c) {
        float hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
        return hi > 0.2f && hi < 0.75f && hi - lo < 0.1f;
    };
    // Pixels `like` takes in a box of the world, from x0, y0 to x1, y1.
    auto inBox = [&](auto like, float x0, float y0, float x1, float y1) {
        auto shot = e.system<engine::Renderer>()->capture(0, 0, 480, 240);
        int n = 0;
        for (int y = int(120 + y0 * 40); y < int(120 + y1 * 40) && shot; ++y)
            for (int x = int(240 + x0 * 40); x < int(240 + x1 * 40); ++x)
                n += like(shot->getPixel(x, y));
        return n;
    };
    // On the piece, clear of the fire's own flame; above the fire, clear of the piece's flames.
    auto onPiece = [&] { return inBox(flame, 0.25f, -0.5f, 1.5f, 1); };
    auto aboveFire = [&] { return inBox(smoke, -1.6f, 0.1f, -0.4f, 1.6f); };
    stage(R"({"template":"objects/Fire","name":"fire","transform":{"position":[-1,0,0]},
          "components":[{"type":"FireControl","fields":{"AutoShotFire":false}}]},
        {"name":"piece","tag":"PieceSlice","transform":{"position":[0.8,0,0]},
          "components":[{"type":"Rigidbody2D","fields":{"gravityScale":0}},
            {"type":"BoxCollider2D","fields":{"size":[3.6,0.2]}}]})");
    e.frame();
    EXPECT_EQ(onPiece(), 0);
    EXPECT_EQ(aboveFire(), 0);
    e.runSeconds(0.3);
    EXPECT_GT(onPiece(), 150);
    EXPECT_GT(aboveFire(), 100);
    e.runSeconds(3);
    EXPECT_EQ(onPiece(), 0);
    EXPECT_EQ(aboveFire(), 0);
    EXPECT_EQ(e.find("EffectFlames(Clone)"), nullptr);
    EXPECT_EQ(e.find("FireSmoke(Clone)"), nullptr);
}

// Every effect of the content (a template that ends itself with a StopEffect), cloned as the
// game clones them, turned 90 degrees about x: it shows within its first frames, and is gone,
// its pixels with it, a few seconds later.
TEST_F(EffectsDrawTest, EveryEffectOfTheContentShowsAndClearsAway) {
    auto lit = [](engine::Color c) { return std::max({c.r, c.g, c.b}) > 0.1f; };
    std::filesystem::path root = std::string(CONTENT_DIR) + "/templates";
    int effects = 0;
    for (auto& f : std::filesystem::recursive_directory_iterator(root)) {
        if (f.path().extension() != ".json") continue;
        std::ifstream in(f.path());
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (text.find("\"StopEffect\"") == std::string::npos) continue;
        std::string path = std::filesystem::relative(f.path(), root).replace_extension().string();
        ++effects;
        stage(R"({"name":"empty"})");
        e.frame();
        engine::GameObject* original = e.world().templates().load(path);
        ASSERT_NE(original, nullptr) << path;
        e.world().instantiate(original, {0.5f, 0.5f, 1}, {90, 0, 0});
        int most = 0;
        for (int i = 0; i < 12; ++i) {
            e.frame();
            most = std::max(most, pixelsWhere(lit, {0.5f, 0.5f}).count);
        }
        EXPECT_GT(most, 25) << path;  // at this scale; four times as wide in play
        e.runSeconds(5);
        EXPECT_EQ(pixelsWhere(lit, {0.5f, 0.5f}).count, 0) << path;
    }
    EXPECT_GE(effects, 10);
}

}  // namespace
}  // namespace game::test
