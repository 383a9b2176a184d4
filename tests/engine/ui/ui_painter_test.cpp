/*
 * Checks the painter's output first as geometry and then as pixels. The fill tests call fillShape
 * directly and read its points as a list of triangles, which area measures and covers probes at
 * single points. The drawing tests load a small canvas scene into an off-screen frame, change a
 * widget and read colours back with capture. A change shows only once a frame has been drawn, so
 * frame has to come between the change and the reading.
 */
#include "engine/ui/ui_painter.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/engine.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/texture.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/text.hpp"

namespace engine {
namespace {

// Reads the points in threes, each three a triangle of its own. The absolute value makes the
// winding irrelevant, so fills turning either way add up alike, and triangles that overlap are
// counted twice and show as too much area. For (0,0), (80,0), (0,40) it adds 80 * 40 * 0.5 = 1600.
float area(const std::vector<Vec2>& p) {
    float a = 0;
    for (size_t i = 0; i + 2 < p.size(); i += 3)
        a += std::fabs((p[i + 1].x - p[i].x) * (p[i + 2].y - p[i].y) -
                       (p[i + 2].x - p[i].x) * (p[i + 1].y - p[i].y)) *
             0.5f;
    return a;
}

// A point lies in a triangle when it is on the same side of all three edges, whichever way the
// corners wind. A zero means it is on an edge's line and speaks for neither side, so points on the
// border count as covered.
bool covers(const std::vector<Vec2>& p, Vec2 q) {
    auto side = [](Vec2 a, Vec2 b, Vec2 c) {
        return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    };
    for (size_t i = 0; i + 2 < p.size(); i += 3) {
        float d1 = side(p[i], p[i + 1], q), d2 = side(p[i + 1], p[i + 2], q),
              d3 = side(p[i + 2], p[i], q);
        bool neg = d1 < 0 || d2 < 0 || d3<0, pos = d1> 0 || d2 > 0 || d3 > 0;
        if (!(neg && pos)) return true;
    }
    return false;
}

TEST(UiFillTest, EveryMethodAndOriginGrowsWithTheAmountAndStaysInsideTheRectangle) {
    Engine e;
    Image img;
    img.type = ImageType::Filled;
    const Rect rect(10, 20, 80, 40);
    const float whole = rect.width * rect.height;
    // Radial fills sweep an angle, so amount and area agree only where symmetry makes them.
    // Radial360 at 0.125 reaches from the middle of an edge to a corner: here a triangle of 40 by
    // 20, or 400 of the 3200.
    struct Method {
        FillMethod method;
        std::vector<float> exact;  // amounts whose area is that share of the rectangle
    } methods[] = {
        {FillMethod::Horizontal, {0, 0.25f, 0.5f, 0.75f, 1}},
        {FillMethod::Vertical, {0, 0.25f, 0.5f, 0.75f, 1}},
        {FillMethod::Radial90, {0, 0.5f, 1}},  // half: cut along the diagonal
        {FillMethod::Radial180, {0, 0.5f, 1}},
        {FillMethod::Radial360, {0, 0.125f, 0.25f, 0.5f, 0.75f, 1}},
    };
    // Runs all forty combinations. The straight fills get origins 2 and 3 as well, and must still
    // give a proper share of the rectangle for them.
    for (const auto& m : methods)
        for (int origin = 0; origin < 4; ++origin)
            for (bool cw : {true, false}) {
                img.fillMethod = m.method;
                img.fillOrigin = origin;
                img.fillClockwise = cw;
                SCOPED_TRACE(::testing::Message() << "method " << static_cast<int>(m.method)
                                                  << " origin " << origin << " cw " << cw);
                // The same two vectors serve all the calls, so fillShape has to replace their
                // contents; if it appended, the area for 0.5 would include that of 0.25.
                std::vector<Vec2> pts, uvs;
                for (float f : m.exact) {
                    img.setFillAmount(f);
                    UiPainter::fillShape(img, rect, pts, uvs);
                    EXPECT_NEAR(area(pts), f * whole, 0.5f) << "amount " << f;
                }
                float previous = -1;
                // The amounts rise, so each area must exceed the one before. These include amounts
                // where the exact area of a radial fill is not a simple share.
                for (float f : {0.05f, 0.3f, 0.6f, 0.9f, 1.0f}) {
                    img.setFillAmount(f);
                    UiPainter::fillShape(img, rect, pts, uvs);
                    float a = area(pts);
                    EXPECT_GT(a, previous) << "amount " << f;
                    previous = a;
                    ASSERT_EQ(pts.size(), uvs.size());
                    for (size_t i = 0; i < pts.size(); ++i) {
                        EXPECT_TRUE(pts[i].x >= rect.x - 1e-3f && pts[i].x <= rect.xMax() + 1e-3f &&
                                    pts[i].y >= rect.y - 1e-3f && pts[i].y <= rect.yMax() + 1e-3f);
                        // A texture coordinate is the point's relative place in the rectangle, so
                        // a partial fill cuts the picture off and does not squeeze it: x = 50
                        // gives (50 - 10) / 80 = 0.5.
                        EXPECT_NEAR(uvs[i].x, (pts[i].x - rect.x) / rect.width, 1e-4f);
                        EXPECT_NEAR(uvs[i].y, (pts[i].y - rect.y) / rect.height, 1e-4f);
                    }
                }
            }
}

TEST(UiFillTest, FillsStartAtTheirOriginAndTurnTheAskedWay) {
    Engine e;
    Image img;
    img.type = ImageType::Filled;
    const Rect rect(0, 0, 100, 100);
    // Each case has one point the fill must reach and one it must not. With y upwards and an
    // amount of 0.3, the cut lies 30 from the starting edge, so points 10 and 40 away from it fall
    // on either side.
    struct Case {
        FillMethod method;
        int origin;
        bool clockwise;
        float amount;
        Vec2 inside, outside;
    } cases[] = {
        {FillMethod::Horizontal, 0, true, 0.3f, {10, 50}, {40, 50}},  // from the left
        {FillMethod::Horizontal, 1, true, 0.3f, {90, 50}, {60, 50}},  // from the right
        {FillMethod::Vertical, 0, true, 0.3f, {50, 10}, {50, 40}},    // from the bottom
        {FillMethod::Vertical, 1, true, 0.3f, {50, 90}, {50, 60}},    // from the top
        // A quarter from the bottom, clockwise: the lower-left quarter of the clock.
        {FillMethod::Radial360, 0, true, 0.25f, {20, 20}, {80, 20}},
        {FillMethod::Radial360, 0, false, 0.25f, {80, 20}, {20, 20}},
        {FillMethod::Radial360, 2, true, 0.25f, {80, 80}, {20, 80}},  // from the top
        // Half of a half turn about the bottom edge's middle, from the left.
        {FillMethod::Radial180, 0, true, 0.5f, {20, 60}, {80, 60}},
        // About the bottom-left corner, clockwise from straight up.
        {FillMethod::Radial90, 0, true, 0.5f, {20, 80}, {80, 20}},
    };
    for (const auto& c : cases) {
        img.fillMethod = c.method;
        img.fillOrigin = c.origin;
        img.fillClockwise = c.clockwise;
        img.setFillAmount(c.amount);
        std::vector<Vec2> pts, uvs;
        UiPainter::fillShape(img, rect, pts, uvs);
        SCOPED_TRACE(::testing::Message() << "method " << static_cast<int>(c.method) << " origin "
                                          << c.origin << " cw " << c.clockwise);
        EXPECT_TRUE(covers(pts, c.inside));
        EXPECT_FALSE(covers(pts, c.outside));
    }
}

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};
// Lets gtest print both colours as numbers when a comparison fails.
std::ostream& operator<<(std::ostream& os, const Rgb& c) {
    return os << "(" << c.r << "," << c.g << "," << c.b << ")";
}

// A 200x100 off-screen frame, black behind, with a canvas at one canvas pixel per screen pixel.
class UiDrawTest : public ::testing::Test {
  protected:
    void SetUp() override {
        e.setScreenSize(200, 100);
        // The canvas centre falls on pixel (100, 50), so back covers x 70..130 and front 90..150,
        // both y 20..80. The pixel positions in the tests below depend on these numbers.
        e.scenes().addScene("ui", R"({"objects":[
          {"name":"cam","components":[{"type":"Camera","fields":{"backgroundColor":"#000000"}}]},
          {"name":"UI","components":[{"type":"Canvas","fields":{"scaleMode":0}}],"children":[
            {"name":"back","components":[
              {"type":"RectTransform","fields":{"sizeDelta":[60,60]}},
              {"type":"Image","fields":{"color":"#ff0000"}}]},
            {"name":"front","transform":{"position":[20,0,0]},"components":[
              {"type":"RectTransform","fields":{"sizeDelta":[60,60]}},
              {"type":"Image","fields":{"color":"#00ff00"}}]},
            {"name":"label","transform":{"position":[-70,0,0]},"components":[
              {"type":"RectTransform","fields":{"sizeDelta":[50,30]}},
              {"type":"Text","fields":{"text":"Hi","fontSize":24,"alignment":4,
                                        "color":"#ffffff"}}]}]}]})");
        // A failed ASSERT in SetUp keeps gtest from running the test body, which would otherwise
        // draw without a scene or renderer.
        ASSERT_TRUE(e.scenes().loadNow("ui"));
        ASSERT_EQ(e.scenes().lastLoadErrors(), 0);
        r = e.system<Renderer>();
        ASSERT_TRUE(r->enable(true)) << r->error();
    }
    Rgb at(int x, int y) {
        auto t = r->capture(x, y, 1, 1);
        Color c = t->getPixel(0, 0);
        // Rounds instead of cutting off, so a channel that comes back a hair under its value does
        // not land one step too low.
        return {static_cast<int>(std::lround(c.r * 255)), static_cast<int>(std::lround(c.g * 255)),
                static_cast<int>(std::lround(c.b * 255))};
    }
    GameObject* widget(const char* name) {
        return e.find("UI")->transform().find(name)->gameObject();
    }
    Engine e;
    Renderer* r = nullptr;
};

TEST_F(UiDrawTest, LaterSiblingsDrawOverEarlierOnesAndOverTheWorld) {
    e.frame();
    EXPECT_EQ(at(80, 50), (Rgb{255, 0, 0}));   // back only
    EXPECT_EQ(at(110, 50), (Rgb{0, 255, 0}));  // both: front wins
    // Front ends just before 150 and back at 130, so this pixel shows the black behind the canvas.
    EXPECT_EQ(at(150, 50), (Rgb{0, 0, 0}));
    // Index 0 puts front ahead of back among the siblings, so back is now drawn later and covers
    // it.
    widget("front")->transform().setSiblingIndex(0);
    e.frame();
    EXPECT_EQ(at(110, 50), (Rgb{255, 0, 0}));
}

TEST_F(UiDrawTest, CanvasGroupAlphaFadesEverythingBelowIt) {
    // The group sits on the same object as the image, so its alpha must reach that object's own
    // graphic too.
    widget("back")->addComponent<CanvasGroup>()->setAlpha(0.5f);
    e.frame();
    Rgb c = at(80, 50);
    // Half of 255 over black is 127.5; the tolerance takes up rounding on either side.
    EXPECT_NEAR(c.r, 128, 2);
    EXPECT_EQ(c.g, 0);
}

TEST_F(UiDrawTest, AFilledImageShowsOnlyItsFillAmount) {
    auto* img = widget("front")->getComponent<Image>();
    img->type = ImageType::Filled;
    img->fillMethod = FillMethod::Horizontal;
    img->setFillAmount(0.5f);  // front spans x 90..150: shown 90..120
    e.frame();
    EXPECT_EQ(at(100, 50), (Rgb{0, 255, 0}));
    // In the unfilled half of front and already past back's right edge, so black shows and not
    // red.
    EXPECT_EQ(at(140, 50), (Rgb{0, 0, 0}));
    img->setFillAmount(0);
    e.frame();
    // At amount 0 front draws nothing at all and back shows through.
    EXPECT_EQ(at(100, 50), (Rgb{255, 0, 0}));
}

TEST_F(UiDrawTest, TextDrawsInsideItsRectangleInItsColour) {
    // The label's rectangle: x 5..55, y 35..65.
    e.frame();
    int lit = 0, outside = 0;
    auto t = r->capture(0, 0, 200, 100);
    // The scan stops at x 70, where back begins.
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 70; ++x) {
            Color c = t->getPixel(x, y);
            // All three channels must be bright, so faint pixels on the edges of letters are not
            // counted.
            if (c.r > 0.5f && c.g > 0.5f && c.b > 0.5f) {
                bool in = x >= 5 && x < 55 && y >= 35 && y < 65;
                (in ? lit : outside)++;
            }
        }
    EXPECT_GT(lit, 20);
    EXPECT_EQ(outside, 0);
    widget("label")->getComponent<Text>()->setEnabled(false);
    e.frame();
    // Reads just the label's rectangle; any bright pixel left there would come from a disabled
    // text.
    t = r->capture(5, 35, 50, 30);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 50; ++x) ASSERT_LT(t->getPixel(x, y).r, 0.5f);
}

// A picture that keeps its shape draws at its own aspect, centred in its rectangle, instead of
// being stretched to fill it.
TEST_F(UiDrawTest, APictureThatKeepsItsShapeIsNotStretched) {
    // In a 60 by 60 rectangle a 2:1 picture keeps the full width and gets half of it, 30, as
    // height, centred on y 50.
    auto tex = std::make_shared<Texture>(2, 1);  // twice as wide as high, white
    for (int x = 0; x < 2; ++x) tex->setPixel(x, 0, Color{1, 1, 1, 1});
    auto* img = widget("front")->getComponent<Image>();  // x 90..150, y 20..80
    img->setSprite(Sprite::create(tex, Rect(0, 0, 2, 1), {0.5f, 0.5f}, 1));
    img->setColor(Color{1, 1, 1, 1});
    struct Case {
        bool keep;
        Rgb band, above;  // at the middle, and 5 pixels inside the top of the rectangle
    } cases[] = {
        {false, {255, 255, 255}, {255, 255, 255}},
        {true, {255, 255, 255}, {0, 0, 0}},  // drawn 60x30 over y 35..65
    };
    for (const Case& c : cases) {
        img->preserveAspect = c.keep;
        e.frame();
        // Column 130 is the first one past back, so wherever the picture does not reach, black
        // shows and not red.
        EXPECT_EQ(at(130, 50), c.band) << c.keep;
        EXPECT_EQ(at(130, 75), c.above) << c.keep;
        EXPECT_EQ(at(130, 25), c.above) << c.keep;
    }
}

// A text entry's line never wraps out of its box: a text too long for it is cut at the box,
// and what shows is its end, where the typing goes.
TEST_F(UiDrawTest, AnEntrysLongTextStaysInItsBoxShowingItsEnd) {
    // The label's rectangle: x 5..55, y 35..65.
    auto* field = widget("label")->addComponent<InputField>();
    field->textComponent = widget("label")->getComponent<Text>();
    // Sets the text, draws a frame and returns the whole picture, so that pixels outside the box
    // can be checked too.
    auto shot = [&](const std::string& text) {
        field->setText(text);
        e.frame();
        return r->capture(0, 0, 200, 100);
    };
    auto lit = [](const std::shared_ptr<Texture>& t, bool inside) {
        int n = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 200; ++x) {
                Color c = t->getPixel(x, y);
                bool in = x >= 5 && x < 55 && y >= 35 && y < 65;
                // One loop counts either side of the box border, as the flag asks. The red and
                // green widgets are never bright in all three channels, so only the white text is
                // counted.
                if (in == inside && c.r > 0.5f && c.g > 0.5f && c.b > 0.5f) ++n;
            }
        return n;
    };
    // Compares exactly, so a single changed pixel is enough to make two pictures differ.
    auto differ = [](const std::shared_ptr<Texture>& a, const std::shared_ptr<Texture>& b) {
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 200; ++x)
                if (a->getPixel(x, y) != b->getPixel(x, y)) return true;
        return false;
    };
    // Digits are all of one width: swapping one moves no other letter.
    const std::string middle(30, '0');
    // Two texts of 31 characters, far too wide for 50 pixels at this size, which differ in their
    // last character alone.
    auto end8 = shot(middle + "8"), end1 = shot(middle + "1");
    EXPECT_GT(lit(end8, true), 20);
    EXPECT_EQ(lit(end8, false), 0);
    EXPECT_TRUE(differ(end8, end1)) << "the last letter shows";
    // Here only the first character differs. Equal pictures mean that it lies outside the part
    // shown, and that the rest of the line has not moved.
    EXPECT_FALSE(differ(shot("8" + middle), shot("1" + middle))) << "the first is cut";
}

}  // namespace
}  // namespace engine
