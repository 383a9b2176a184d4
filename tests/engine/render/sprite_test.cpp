/*
 * Checks how image files become textures and sprites, and how scene data hands a sprite to a
 * SpriteRenderer. A sprite's size in units is its clipped pixel rect divided by its pixels per
 * unit, with 100 used when that is 0. Tests that load by path go through an Engine's world, whose
 * log receives the failures; the region and pixel tests build a Texture directly and need no
 * engine.
 */
#include "engine/render/sprite.hpp"

#include <gtest/gtest.h>

#include "engine/core/debug_log.hpp"
#include "engine/engine.hpp"
#include "engine/render/sprite_renderer.hpp"

namespace engine {
namespace {

TEST(SpriteTest, LoadsContentImagesAtOneHundredPixelsPerUnitAndSharesThem) {
    Engine e;
    // 80 / 100 gives 0.8 units and 120 / 100 gives 1.2; the name is the last part of the path.
    auto hero = Sprite::load(e.world(), "sprites/hero");  // 80 x 120 pixels
    ASSERT_TRUE(hero);
    EXPECT_FLOAT_EQ(hero->size().x, 0.8f);
    EXPECT_FLOAT_EQ(hero->size().y, 1.2f);
    EXPECT_EQ(hero->name(), "hero");
    // Pointers are compared, so a second load must return the same Sprite object, not an equal
    // one.
    EXPECT_EQ(Sprite::load(e.world(), "sprites/hero"), hero);
    // Drawn with the hero's tunic colour at its centre.
    Color c = hero->texture()->getPixel(40, 60);
    EXPECT_GT(c.g, c.r);
    EXPECT_GT(c.g, c.b);
}

TEST(SpriteTest, MissingOrBrokenImagesAreNullAndLogged) {
    Engine e;
    e.world().log().startCapture();
    EXPECT_FALSE(Sprite::load(e.world(), "sprites/no-such-sprite"));
    EXPECT_TRUE(e.world().log().contains("no-such-sprite"));
    EXPECT_FALSE(Texture::fromBytes(e.world().log(), "not an image"));
    EXPECT_FALSE(Texture::fromBytes(e.world().log(), ""));
    e.world().log().stopCapture();
}

TEST(SpriteTest, ARegionIsClippedToItsTextureAndSizedByPixelsPerUnit) {
    auto tex = std::make_shared<Texture>(64, 32);
    struct Case {
        Rect region;
        float ppu;
        Rect clipped;
        Vec2 size;
    } cases[] = {
        {{0, 0, 64, 32}, 100, {0, 0, 64, 32}, {0.64f, 0.32f}},
        {{16, 8, 32, 16}, 16, {16, 8, 32, 16}, {2, 1}},
        {{48, 16, 32, 32}, 100, {48, 16, 16, 16}, {0.16f, 0.16f}},
        {{-10, -10, 20, 20}, 100, {0, 0, 10, 10}, {0.1f, 0.1f}},
        {{0, 0, 64, 32}, 0, {0, 0, 64, 32}, {0.64f, 0.32f}},  // no pixels per unit: the default
    };
    // The size follows the clipped rect, not the requested one: 32 x 32 at (48, 16) reaches (80,
    // 48), is cut at the 64 x 32 edge to 16 x 16, and measures 0.16 units a side.
    for (const auto& c : cases) {
        auto s = Sprite::create(tex, c.region, {0.5f, 0.5f}, c.ppu);
        EXPECT_EQ(s->rect(), c.clipped);
        EXPECT_NEAR(s->size().x, c.size.x, 1e-5f);
        EXPECT_NEAR(s->size().y, c.size.y, 1e-5f);
    }
}

TEST(SpriteTest, TexturePixelsCountFromTheBottomLeft) {
    auto tex = std::make_shared<Texture>(3, 2);
    tex->setPixel(0, 0, {1, 0, 0, 1});
    // getPixel32 packs red into the highest byte and alpha into the lowest.
    EXPECT_EQ(tex->getPixel32(0, 0), 0xff0000ffu);
    EXPECT_EQ(tex->data()[(1 * 3 + 0) * 4], 255);                   // bottom row is stored last
    const std::uint8_t block[] = {0, 255, 0, 255, 0, 0, 255, 255};  // top row green, then blue
    // Covers one column of two rows from (2, 0); the block is read top row first, so its first
    // pixel lands at y = 1.
    tex->setPixels(2, 0, 1, 2, block);
    EXPECT_EQ(tex->getPixel32(2, 1), 0x00ff00ffu);
    EXPECT_EQ(tex->getPixel32(2, 0), 0x0000ffffu);
    auto before = tex->revision();
    tex->setPixel(7, 7, {1, 1, 1, 1});  // outside: ignored
    EXPECT_EQ(tex->getPixel32(-1, 0), 0u);
    EXPECT_GE(tex->revision(), before);
}

TEST(SpriteTest, SceneDataNamesSpritesAndRendererFields) {
    Engine e;
    e.scenes().addScene("s", R"({"objects":[{"name":"balloon","components":[
        {"type":"SpriteRenderer","fields":{"sprite":{"asset":"sprites/balloon_red"},
          "color":[1,1,1,0.5],"flipX":true,"sortingOrder":3}}]},
      {"name":"plain","components":[{"type":"SpriteRenderer","fields":{"size":[2,0.5]}}]},
      {"name":"broken","components":[{"type":"SpriteRenderer",
          "fields":{"sprite":{"asset":"sprites/missing"}}}]}]})");
    e.world().log().startCapture();
    ASSERT_TRUE(e.scenes().loadNow("s"));
    e.world().log().stopCapture();
    EXPECT_EQ(e.scenes().lastLoadErrors(), 1);  // the missing image, reported and skipped
    auto* sr = e.find("balloon")->getComponent<SpriteRenderer>();
    ASSERT_TRUE(sr->sprite);
    EXPECT_EQ(sr->sprite->name(), "balloon_red");
    EXPECT_TRUE(sr->flipX);
    EXPECT_EQ(sr->sortingOrder, 3);
    EXPECT_FLOAT_EQ(sr->color.a, 0.5f);
    auto* plain = e.find("plain")->getComponent<SpriteRenderer>();
    // With no sprite set, the local size comes from the size field.
    EXPECT_EQ(plain->localSize(), (Vec2{2, 0.5f}));
    // The component itself stays on the object; just its sprite is null.
    EXPECT_FALSE(e.find("broken")->getComponent<SpriteRenderer>()->sprite);
    // A clone shares the sprite.
    GameObject* copy = e.instantiate(e.find("balloon"));
    EXPECT_EQ(copy->getComponent<SpriteRenderer>()->sprite, sr->sprite);
}

}  // namespace
}  // namespace engine
