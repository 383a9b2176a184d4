/*
 * Draws small off-screen frames and reads pixels back to check what the renderer puts where. The
 * fixture sets the screen size, builds the main camera and enables the renderer; a test then adds
 * sprites, runs a frame and samples colours by screen pixel or by world point. Captures show the
 * last frame drawn, so a change must be followed by a frame or a render before it is sampled. The
 * tests outside the fixture build their own engine, for black bars, for a renderer that was never
 * enabled and for visibility callbacks, which work without drawing.
 */
#include "engine/render/renderer.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/debug_log.hpp"
#include "engine/core/screen.hpp"
#include "engine/engine.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/sprite_renderer.hpp"

namespace engine {
namespace {

struct Rgb {
    int r, g, b;
};
// Equal up to the rounding of filtered sampling.
bool same(const Rgb& a, const Rgb& b) {
    // Eight levels of 255 in each channel: (248, 5, 0) passes for (255, 0, 0), while (246, 0, 0)
    // does not.
    return std::abs(a.r - b.r) <= 8 && std::abs(a.g - b.g) <= 8 && std::abs(a.b - b.b) <= 8;
}
// gtest uses this to print colours when a comparison fails.
std::ostream& operator<<(std::ostream& os, const Rgb& c) {
    return os << "(" << c.r << "," << c.g << "," << c.b << ")";
}
// The cast truncates, so 0.5 is added to round to the nearest level: 0.5 becomes 127.5 + 0.5 =
// 128.
Rgb rgb(Color c) {
    return {static_cast<int>(c.r * 255 + 0.5f), static_cast<int>(c.g * 255 + 0.5f),
            static_cast<int>(c.b * 255 + 0.5f)};
}

const Color kRed{1, 0, 0, 1}, kBlue{0, 0, 1, 1}, kGreen{0, 1, 0, 1}, kBg{0, 0, 0, 1};

// A 160x120 off-screen frame looked at by a camera of size 6: 10 pixels per unit, the world
// origin at pixel (80, 60).
class RendererTest : public ::testing::Test {
  protected:
    void SetUp() override {
        e.setScreenSize(160, 120);
        GameObject* camObj = e.createObject("Main Camera");
        camObj->setTag("MainCamera");
        cam = camObj->addComponent<Camera>();
        cam->orthographicSize = 6;
        // Left empty, the area would default to 16:9, 21.3 units wide at this size. Fitting that
        // into 160 pixels would give 7.5 pixels per unit, and the pixel positions in the tests
        // would no longer hold.
        cam->playArea = {-8, -6, 16, 12};  // the whole 4:3 view
        cam->backgroundColor = kBg;
        r = e.system<Renderer>();
        // A fatal failure here ends the set-up before the next line follows the pointer, and gtest
        // then skips the test body.
        ASSERT_NE(r, nullptr);
        ASSERT_TRUE(r->enable(true)) << r->error();
    }

    // Makes a renderer without a sprite, which is drawn as a plain rectangle of the given size and
    // colour, centred on pos.
    SpriteRenderer* box(const std::string& name, Vec3 pos, Vec2 size, Color c, int order = 0) {
        auto* sr = e.createObject(name)->addComponent<SpriteRenderer>();
        sr->transform().setPosition(pos);
        sr->size = size;
        sr->color = c;
        sr->sortingOrder = order;
        return sr;
    }
    // The colour of a screen pixel (origin bottom-left) after the frame.
    Rgb at(int x, int y) {
        // A capture with nothing to return becomes -1 in each channel instead of a null access.
        auto t = r->capture(x, y, 1, 1);
        return t ? rgb(t->getPixel(0, 0)) : Rgb{-1, -1, -1};
    }
    Rgb atWorld(Vec2 w) {
        // Goes through the camera's own conversion and truncates to a whole pixel: world (2, 1) is
        // read at (100, 70).
        Vec3 s = cam->worldToScreenPoint(w);
        return at(static_cast<int>(s.x), static_cast<int>(s.y));
    }
    // Left half red, right half blue.
    static std::shared_ptr<Sprite> redBlue() {
        auto tex = std::make_shared<Texture>(4, 2);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 4; ++x) tex->setPixel(x, y, x < 2 ? kRed : kBlue);
        // At 2/3 of an image pixel per unit, 4 x 2 pixels cover 6 x 3 units. The pivot is the
        // middle, so the colours meet at the object's position.
        return Sprite::create(tex, Rect(0, 0, 4, 2), {0.5f, 0.5f}, 2.0f / 3.0f);  // 6 x 3 units
    }

    Engine e;
    // Both pointers refer to objects that belong to e and must not be used after it is gone.
    Camera* cam = nullptr;
    Renderer* r = nullptr;
};

TEST_F(RendererTest, RectanglesWithoutImageDrawTintedAtTheirPlaceOverTheBackground) {
    cam->backgroundColor = {0.2f, 0.4f, 0.6f, 1};
    // Covers world x 1 to 3 and y 0 to 2, which is pixels 90 to 110 across and 60 to 80 up. The
    // samples at (109, 79) and (111, 81) lie on either side of its corner.
    box("a", {2, 1, 0}, {2, 2}, kRed);
    e.frame();
    EXPECT_PRED2(same, at(100, 70), rgb(kRed));  // world (2, 1)
    EXPECT_PRED2(same, at(109, 79), rgb(kRed));  // inside the top-right corner
    EXPECT_PRED2(same, at(111, 81), rgb(cam->backgroundColor));
    EXPECT_PRED2(same, at(80, 60), rgb(cam->backgroundColor));
    EXPECT_EQ(r->framesDrawn(), 1);
}

TEST_F(RendererTest, SortingOrderThenCreationOrderDecideWhatIsOnTop) {
    box("under", {0, 0, 0}, {4, 4}, kRed, 5);
    box("over", {0, 0, 0}, {2, 2}, kBlue, 0);  // created later but a lower order: hidden
    box("sameOrderLater", {3, 0, 0}, {2, 2}, kGreen, 5);
    // The green box spans x 2 to 4 and this one, created after it, 2.5 to 4.5. So 3.2 lies in the
    // overlap and 2.2 in green alone.
    box("sameOrderFirst", {3.5f, 0, 0}, {2, 2}, kBlue, 5);
    e.frame();
    EXPECT_PRED2(same, atWorld({0, 0}), rgb(kRed));
    EXPECT_PRED2(same, atWorld({3.2f, 0}), rgb(kBlue));  // equal orders: the later one is on top
    EXPECT_PRED2(same, atWorld({2.2f, 0}), rgb(kGreen));
}

TEST_F(RendererTest, InactiveAndDisabledRenderersAreNotDrawn) {
    auto* off = box("off", {0, 0, 0}, {2, 2}, kRed);
    auto* hidden = box("hidden", {4, 0, 0}, {2, 2}, kRed);
    // One is switched off by its component, the other by its whole object; either must be enough.
    off->setEnabled(false);
    hidden->gameObject()->setActive(false);
    e.frame();
    EXPECT_PRED2(same, atWorld({0, 0}), rgb(kBg));
    EXPECT_PRED2(same, atWorld({4, 0}), rgb(kBg));
}

TEST_F(RendererTest, BodiesAreDrawnBetweenTheirLastTwoStepsWhileTheGameReadsTheStep) {
    // Only 0.4 units wide, so the stepped place and the drawn place, one unit apart, do not
    // overlap.
    auto* body = box("body", {-6, 0, 0}, {0.4f, 2}, kRed);
    auto* rider = box("rider", {0, 0, 0}, {0.4f, 2}, kBlue);
    rider->transform().setParent(&body->transform(), false);
    rider->transform().setLocalPosition({0, 3, 0});
    auto* rb = body->gameObject()->addComponent<Rigidbody2D>();
    rb->setGravityScale(0);
    rb->setVelocity({100, 0});  // 2 m a step
    r->setInterpolation(true);
    // Two steps in three frames (-6 to -4 to -2), then half a step into the next.
    e.runFrames(3);
    // Game code reads the latest step, -2, while the picture shows the point halfway from -4 to
    // -2, which is -3. Interpolation must not write its pose back into the transform or the body.
    EXPECT_NEAR(body->transform().position().x, -2, 1e-3);
    EXPECT_NEAR(rb->position().x, -2, 1e-3);
    EXPECT_PRED2(same, atWorld({-3, 0}), rgb(kRed));
    EXPECT_PRED2(same, atWorld({-2, 0}), rgb(kBg));
    EXPECT_PRED2(same, atWorld({-3, 3}), rgb(kBlue));  // a child rides along

    r->setInterpolation(false);  // as off screen: the stepped pose
    // Draws again without advancing the game, so the difference from the last picture comes from
    // the switch alone.
    r->render();
    EXPECT_PRED2(same, atWorld({-2, 0}), rgb(kRed));
    EXPECT_PRED2(same, atWorld({-3, 0}), rgb(kBg));

    // Moved by code after the step: drawn where it was put, not between.
    r->setInterpolation(true);
    // The rider's local offset of (0, 3) puts it at (4, 0).
    body->transform().setPosition({4, -3, 0});
    r->render();
    EXPECT_PRED2(same, atWorld({4, -3}), rgb(kRed));
    EXPECT_PRED2(same, atWorld({4, 0}), rgb(kBlue));
}

TEST_F(RendererTest, FlipRotationAndNegativeScaleTurnTheImage) {
    struct Case {
        const char* name;
        bool flipX;
        float angle;
        Vec3 scale;
        Rgb left, right;
    } cases[] = {
        {"plain", false, 0, {1, 1, 1}, rgb(kRed), rgb(kBlue)},
        {"flipX", true, 0, {1, 1, 1}, rgb(kBlue), rgb(kRed)},
        {"turned half", false, 180, {1, 1, 1}, rgb(kBlue), rgb(kRed)},
        {"mirrored", false, 0, {-1, 1, 1}, rgb(kBlue), rgb(kRed)},
        {"doubled", false, 0, {2, 1, 1}, rgb(kRed), rgb(kBlue)},
    };
    auto sprite = redBlue();
    // The samples at -1.5 and 1.5 fall within the two halves of the image in all cases, also when
    // it is doubled to 12 units. Turning, flipping and mirroring happen about the central pivot,
    // so they swap the colours without moving the image.
    for (const auto& c : cases) {
        auto* sr = e.createObject(c.name)->addComponent<SpriteRenderer>();
        sr->sprite = sprite;
        sr->flipX = c.flipX;
        sr->transform().setLocalEulerAngles({0, 0, c.angle});
        sr->transform().setLocalScale(c.scale);
        e.frame();
        EXPECT_PRED2(same, atWorld({-1.5f, 0}), c.left) << c.name;
        EXPECT_PRED2(same, atWorld({1.5f, 0}), c.right) << c.name;
        // All cases sit at the origin, so the object must go before the next one is drawn.
        e.destroy(sr->gameObject());
    }
    // A quarter turn stands the image up: red at the bottom.
    auto* sr = e.createObject("quarter")->addComponent<SpriteRenderer>();
    sr->sprite = sprite;
    // Angles run counterclockwise: the red point at (-1.5, 0) moves to (0, -1.5). The image is now
    // 3 units wide, from -1.5 to 1.5, so x = -2.5 shows the background.
    sr->transform().setLocalEulerAngles({0, 0, 90});
    e.frame();
    EXPECT_PRED2(same, atWorld({0, -1.5f}), rgb(kRed));
    EXPECT_PRED2(same, atWorld({0, 1.5f}), rgb(kBlue));
    EXPECT_PRED2(same, atWorld({-2.5f, 0}), rgb(kBg));
}

TEST_F(RendererTest, DrawModesFitTheSpriteToItsSize) {
    auto sprite = redBlue();  // 6 x 3 units: red on the left, blue on the right
    // The image is centred on the origin, so a width of 9 runs from -4.5 to 4.5, the sprite's own
    // 6 from -3 to 3, and 3 from -1.5 to 1.5. The background samples lie just past those ends.
    // Stretched, the colours still meet at 0; tiled, the first tile ends at 1.5 and red begins
    // again there.
    struct Case {
        SpriteDrawMode mode;
        Vec2 size;                                   // zero: the sprite's own size
        std::vector<std::pair<float, Rgb>> samples;  // world x at y = 0, expected colour
    } cases[] = {
        {SpriteDrawMode::Simple,
         {0, 0},
         {{-2.5f, rgb(kRed)}, {2.5f, rgb(kBlue)}, {3.5f, rgb(kBg)}}},
        // A size that is set stretches the picture in every mode.
        {SpriteDrawMode::Simple,
         {9, 3},
         {{-4, rgb(kRed)}, {-1.2f, rgb(kRed)}, {1.2f, rgb(kBlue)}, {4, rgb(kBlue)}}},
        {SpriteDrawMode::Simple, {3, 3}, {{-1.2f, rgb(kRed)}, {1.2f, rgb(kBlue)}, {2, rgb(kBg)}}},
        {SpriteDrawMode::Sliced,
         {9, 3},
         {{-4, rgb(kRed)}, {-1.2f, rgb(kRed)}, {1.2f, rgb(kBlue)}, {4, rgb(kBlue)}}},
        {SpriteDrawMode::Sliced,
         {0, 0},
         {{-2.5f, rgb(kRed)}, {2.5f, rgb(kBlue)}, {3.5f, rgb(kBg)}}},
        // One whole tile from -4.5, then half a tile (its red half) up to 4.5.
        {SpriteDrawMode::Tiled,
         {9, 3},
         {{-3, rgb(kRed)}, {0, rgb(kBlue)}, {3, rgb(kRed)}, {4.8f, rgb(kBg)}}},
    };
    for (const auto& c : cases) {
        auto* sr = e.createObject("s")->addComponent<SpriteRenderer>();
        sr->sprite = sprite;
        sr->drawMode = c.mode;
        sr->size = c.size;
        e.frame();
        Rect b = sr->bounds();
        // The table sets both sides of a size or neither, so testing x is enough.
        Vec2 drawn = c.size.x != 0 ? c.size : Vec2{6, 3};
        EXPECT_NEAR(b.width, drawn.x, 1e-4f) << "mode " << static_cast<int>(c.mode);
        EXPECT_NEAR(b.height, drawn.y, 1e-4f) << "mode " << static_cast<int>(c.mode);
        for (auto [x, colour] : c.samples)
            EXPECT_PRED2(same, atWorld({x, 0}), colour)
                << "mode " << static_cast<int>(c.mode) << " size " << c.size.x << " x " << x;
        e.destroy(sr->gameObject());
    }
}

// Tiles of 4 image pixels stretched to 13.3 screen pixels, from a fractional pixel: no column
// of the row shows the background between two tiles.
TEST_F(RendererTest, UprightTilesLeaveNoSeams) {
    auto tex = std::make_shared<Texture>(4, 4);
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 4; ++y) tex->setPixel(x, y, kGreen);
    auto* sr = e.createObject("ground")->addComponent<SpriteRenderer>();
    // Four pixels at 3 per unit make a tile of 1.33 units, so the 12-unit row set below holds nine
    // of them.
    sr->sprite = Sprite::create(tex, Rect(0, 0, 4, 4), {0.5f, 0.5f}, 3);
    sr->drawMode = SpriteDrawMode::Tiled;
    sr->size = {12, 0.4f};
    // 0.037 units is 0.37 pixels. The row then runs from about 20.4 to 140.4, so the columns
    // checked below, 22 to 137, all lie inside it.
    sr->transform().setPosition({0.037f, 0, 0});
    e.frame();
    for (int x = 22; x < 138; ++x) EXPECT_PRED2(same, at(x, 60), rgb(kGreen)) << "column " << x;
}

TEST_F(RendererTest, TintMultipliesAndAlphaBlendsOverWhatIsBelow) {
    auto white = std::make_shared<Texture>(1, 1);
    white->setPixel(0, 0, Color::white());
    auto* tinted = e.createObject("tinted")->addComponent<SpriteRenderer>();
    tinted->sprite = Sprite::create(white, Rect(0, 0, 1, 1), {0.5f, 0.5f}, 0.5f);  // 2x2 units
    // Over a white pixel the result is the tint itself: green 0.5 * 255 = 127.5, which may come
    // out as 127 or 128, hence the tolerance of 1 below.
    tinted->color = {1, 0.5f, 0, 1};
    box("below", {4, 0, 0}, {2, 2}, kBlue);
    // The higher order draws the glass after the blue box; blending needs the colour below to be
    // there already. Red becomes 0.5 * 255 and blue (1 - 0.5) * 255, both 127.5.
    box("glass", {4, 0, 0}, {2, 2}, {1, 0, 0, 0.5f}, 1);
    e.frame();
    Rgb t = atWorld({0, 0});
    EXPECT_EQ(t.r, 255);
    EXPECT_NEAR(t.g, 128, 1);
    EXPECT_EQ(t.b, 0);
    Rgb g = atWorld({4, 0});
    EXPECT_NEAR(g.r, 128, 1);
    EXPECT_NEAR(g.b, 127, 1);
}

TEST_F(RendererTest, ChangedTexturePixelsShowOnTheNextFrame) {
    auto tex = std::make_shared<Texture>(1, 1);
    tex->setPixel(0, 0, kRed);
    auto* sr = e.createObject("s")->addComponent<SpriteRenderer>();
    sr->sprite = Sprite::create(tex, Rect(0, 0, 1, 1), {0.5f, 0.5f}, 0.5f);
    e.frame();
    EXPECT_PRED2(same, atWorld({0, 0}), rgb(kRed));
    // The sprite and the texture object stay the same and only a pixel changes, so a renderer that
    // compared just the objects would go on showing red.
    tex->setPixel(0, 0, kGreen);
    e.frame();
    EXPECT_PRED2(same, atWorld({0, 0}), rgb(kGreen));
}

// The upload cache never takes a new texture, or a copy, for one it has seen: a texture made
// where a dropped one lived (the allocator hands out the same memory) still shows its own
// pixels, and so does a copy changed apart from its original.
TEST_F(RendererTest, ANewTextureOrACopyShowsItsOwnPixels) {
    auto* sr = e.createObject("s")->addComponent<SpriteRenderer>();
    auto show = [&](std::shared_ptr<Texture> tex) {
        sr->sprite = Sprite::create(std::move(tex), Rect(0, 0, 1, 1), {0.5f, 0.5f}, 0.5f);
        e.frame();
        return atWorld({0, 0});
    };
    for (Color c : {kRed, kGreen, kBlue, kRed}) {
        auto tex = std::make_shared<Texture>(1, 1);
        tex->setPixel(0, 0, c);
        EXPECT_PRED2(same, show(tex), rgb(c));
    }
    auto original = std::make_shared<Texture>(1, 1);
    original->setPixel(0, 0, kRed);
    EXPECT_PRED2(same, show(original), rgb(kRed));
    // Copied after the original has been drawn, so the copy starts from a texture the renderer
    // already knows.
    auto copy = std::make_shared<Texture>(*original);
    copy->setPixel(0, 0, kGreen);
    EXPECT_PRED2(same, show(copy), rgb(kGreen));
    // Drawing the changed copy must not have replaced the original's pixels.
    EXPECT_PRED2(same, show(original), rgb(kRed));
}

TEST_F(RendererTest, CaptureReadsARectangleFromTheBottomLeftClippedToTheScreen) {
    box("corner", {-7.5f, -5.5f, 0}, {1, 1}, kRed);  // pixels 0..9 x 0..9
    e.frame();
    auto t = r->capture(0, 0, 20, 20);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->width(), 20);
    EXPECT_PRED2(same, rgb(t->getPixel(0, 0)), rgb(kRed));
    EXPECT_PRED2(same, rgb(t->getPixel(9, 9)), rgb(kRed));
    // The box ends at pixel 9, so (10, 10) is the first pixel past its corner on the diagonal.
    EXPECT_PRED2(same, rgb(t->getPixel(10, 10)), rgb(kBg));

    // Only the part on the 160 x 120 screen is returned: from 150, a width of 40 leaves 10
    // columns, and from -5, a width of 10 leaves columns 0 to 4.
    struct Case {
        int x, y, w, h, outW, outH;
    } cases[] = {
        {150, 110, 40, 40, 10, 10},  // past the top-right corner
        {-5, -5, 10, 10, 5, 5},      // before the bottom-left corner
        {0, 0, 160, 120, 160, 120},
    };
    for (const auto& c : cases) {
        auto part = r->capture(c.x, c.y, c.w, c.h);
        ASSERT_TRUE(part) << c.x << "," << c.y;
        EXPECT_EQ(part->width(), c.outW);
        EXPECT_EQ(part->height(), c.outH);
    }
    auto clipped = r->capture(-5, -5, 10, 10);
    // Pixel (0, 0) of a clipped capture is the first one on the screen, not the corner that was
    // asked for.
    EXPECT_PRED2(same, rgb(clipped->getPixel(0, 0)), rgb(kRed));
    // With no pixels left, beyond the right edge or with a zero or negative width, the result is
    // empty, not a texture of size zero.
    for (auto [x, y, w, h] : {std::tuple{200, 0, 10, 10}, {0, 0, 0, 5}, {0, 0, -3, 5}})
        EXPECT_FALSE(r->capture(x, y, w, h)) << x << "," << w;
}

TEST_F(RendererTest, ScreenshotIsAPngOfTheLastFrame) {
    box("a", {0, 0, 0}, {2, 2}, kGreen);
    e.frame();
    auto file = std::filesystem::temp_directory_path() / "renderer_test_shot.png";
    ASSERT_TRUE(r->saveScreenshot(file.string()));
    auto back = Texture::loadFile(e.world().log(), file.string());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width(), 160);
    EXPECT_EQ(back->height(), 120);
    EXPECT_PRED2(same, rgb(back->getPixel(80, 60)), rgb(kGreen));
    EXPECT_PRED2(same, rgb(back->getPixel(0, 0)), rgb(kBg));
    std::filesystem::remove(file);
    // Captures the log around the failing save, so that the message can be searched for the path
    // before the capture stops.
    e.world().log().startCapture();
    EXPECT_FALSE(r->saveScreenshot("/nonexistent-dir/shot.png"));
    EXPECT_TRUE(e.world().log().contains("/nonexistent-dir/shot.png"));
    e.world().log().stopCapture();
}

// A screen narrower than 4:3 (a portrait window) shows the 4:3 game between black bars, and
// one wider than the widest shape between bars at its sides; the game's screen is the part
// between them, and the screenshot is the whole window.
TEST(RendererLetterboxTest, NarrowAndVeryWideOutputsGetBars) {
    // The view is x, y, width and height in window pixels. A width of 720 gets 720 * 3 / 4 = 540
    // rows, with (1280 - 540) / 2 = 370 below them. At 1000x200 the widest shape, 2.4 to 1, gives
    // 480 columns, starting at (1000 - 480) / 2 = 260. 2560x1080 is about 2.37 to 1 and needs no
    // bars.
    struct Case {
        int w, h;
        Renderer::Viewport view;
    } cases[] = {
        {720, 1280, {0, 370, 720, 540}},  {800, 800, {0, 100, 800, 600}},
        {1280, 720, {0, 0, 1280, 720}},   {1024, 768, {0, 0, 1024, 768}},
        {2560, 1080, {0, 0, 2560, 1080}}, {1000, 200, {260, 0, 480, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        EXPECT_EQ(Renderer::viewportFor(c.w, c.h), c.view);
    }
    Engine e;
    e.setScreenSize(72, 128);
    GameObject* camObj = e.createObject("Main Camera");
    camObj->setTag("MainCamera");
    auto* cam = camObj->addComponent<Camera>();
    cam->backgroundColor = kBlue;
    auto* r = e.system<Renderer>();
    ASSERT_TRUE(r->enable(true));
    // The game sees the size between the bars, 72 * 3 / 4 = 54 rows, not the 128 that were set.
    EXPECT_EQ(e.world().screen().width(), 72);
    EXPECT_EQ(e.world().screen().height(), 54);
    e.frame();
    // Capture counts from the corner of the game's part, so (36, 27) is its middle.
    EXPECT_PRED2(same, rgb(r->capture(36, 27, 1, 1)->getPixel(0, 0)), rgb(kBlue));
    auto file = std::filesystem::temp_directory_path() / "renderer_letterbox.png";
    ASSERT_TRUE(r->saveScreenshot(file.string()));
    auto shot = Texture::loadFile(e.world().log(), file.string());
    std::filesystem::remove(file);
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->width(), 72);
    EXPECT_EQ(shot->height(), 128);
    // The bars are (128 - 54) / 2 = 37 rows each, so the game fills rows 37 to 90. The pairs 36,
    // 37 and 90, 91 test both edges.
    for (int y : {0, 36, 37, 90, 91, 127}) {
        bool bar = y < 37 || y > 90;
        EXPECT_PRED2(same, rgb(shot->getPixel(36, y)), rgb(bar ? Color::black() : kBlue)) << y;
    }
}

TEST(RendererInertTest, WithoutEnableNothingIsDrawnAndCaptureGivesBlankPixels) {
    Engine e;
    e.setScreenSize(64, 32);
    e.createObject("cam")->addComponent<Camera>();
    e.createObject("s")->addComponent<SpriteRenderer>();
    Renderer* r = e.system<Renderer>();
    ASSERT_NE(r, nullptr);
    e.runFrames(3);
    EXPECT_FALSE(r->enabled());
    EXPECT_EQ(r->framesDrawn(), 0);
    // The request is still clipped to the 64 x 32 screen, and the pixels are zero in every
    // channel, alpha included.
    auto t = r->capture(0, 0, 100, 100);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->width(), 64);
    EXPECT_EQ(t->height(), 32);
    EXPECT_EQ(t->getPixel32(5, 5), 0u);
    e.world().log().startCapture();
    EXPECT_FALSE(r->saveScreenshot("unused.png"));
    e.world().log().stopCapture();
    EXPECT_TRUE(r->pollEvents());
}

// Counts onBecameInvisible.
class VisibilityProbe : public Component {
  public:
    int invisible = 0;
    void onBecameInvisible() override { ++invisible; }
};

TEST(RendererVisibilityTest, LeavingTheViewIsReportedOnceAndOnlyAfterBeingSeen) {
    Engine e;  // no drawing: visibility is kept all the same
    e.setScreenSize(160, 120);
    auto* cam = e.createObject("cam")->addComponent<Camera>();
    cam->orthographicSize = 6;
    cam->playArea = {-8, -6, 16, 12};  // the whole 4:3 view
    GameObject* arrow = e.createObject("arrow");
    arrow->addComponent<SpriteRenderer>();
    auto* probe = arrow->addComponent<VisibilityProbe>();
    GameObject* far = e.createObject("far");
    far->transform().setPosition({50, 0, 0});
    far->addComponent<SpriteRenderer>();
    auto* farProbe = far->addComponent<VisibilityProbe>();

    e.frame();
    EXPECT_TRUE(arrow->getComponent<SpriteRenderer>()->isVisible());
    // The view ends at x = 8, so the centre is already outside. The sprite's extent decides, not
    // its position.
    arrow->transform().setPosition({8.5f, 0, 0});  // half out on the right: still seen
    e.frame();
    EXPECT_EQ(probe->invisible, 0);
    arrow->transform().setPosition({9.6f, 0, 0});
    e.frame();
    EXPECT_EQ(probe->invisible, 1);
    // Nothing moved since the last frame: the call comes on the change from seen to unseen, not on
    // each unseen frame.
    e.frame();
    EXPECT_EQ(probe->invisible, 1);
    EXPECT_EQ(farProbe->invisible, 0);  // never seen, never reported
}

class DestroyWhenInvisible : public Component {
  public:
    // Destroys its own object while the visibility change is still being reported.
    void onBecameInvisible() override { world()->destroy(gameObject()); }
};

TEST(RendererVisibilityTest, AHandlerMayDestroyItsObject) {
    Engine e;
    e.createObject("cam")->addComponent<Camera>();
    GameObject* a = e.createObject("a");
    a->addComponent<SpriteRenderer>();
    a->addComponent<DestroyWhenInvisible>();
    // A second handler on the same object, so that the report may meet a component whose object
    // has just been destroyed.
    a->addComponent<VisibilityProbe>();
    // The object has to be seen once, or moving it away would report nothing.
    e.frame();
    a->transform().setPosition({100, 0, 0});
    e.frame();
    EXPECT_EQ(e.find("a"), nullptr);
}

}  // namespace
}  // namespace engine
