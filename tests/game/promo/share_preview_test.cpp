/*
 * Checks how SharePreview works out its capture area and takes a picture of the screen. The first
 * test feeds plain numbers to the static area calculation. The others load a small scene through
 * the fixture's open, ask for a screenshot and run one more frame, since the capture belongs to
 * the end of a frame and not to the call. Pixels are counted from the bottom left, both on the
 * screen and in the picture.
 */
#include "game/promo/share_preview.hpp"

#include <gtest/gtest.h>

#include "engine/render/renderer.hpp"
#include "game/core/game_test_fixture.hpp"

namespace game::test {
namespace {

using Area = SharePreview::Area;

TEST(SharePreviewArea, SinglePrecisionRoundedHalfToEven) {
    struct Case {
        int W, H;
        float l, r, t, b;
        // Width, height, left, bottom and top margin. The size follows the fraction between the
        // borders, not the rounded borders: 25 wide gives 25 * 0.8 = 20, where 25 - 2 - 2 would
        // give 21.
        Area want;
    } cases[] = {
        {1920, 1080, 0.1f, 0.1f, 0.1f, 0.1f, {1536, 864, 192, 108, 108}},
        {1280, 720, 0.1f, 0.1f, 0.1f, 0.1f, {1024, 576, 128, 72, 72}},
        {25, 25, 0.1f, 0.1f, 0.1f, 0.1f, {20, 20, 2, 2, 2}},  // 2.5 goes down to 2
        {15, 15, 0.1f, 0.1f, 0.1f, 0.1f, {12, 12, 2, 2, 2}},  // 1.5 goes up to 2
        {35, 45, 0.1f, 0.1f, 0.1f, 0.1f, {28, 36, 4, 4, 4}},  // 3.5 up, 4.5 down: both 4
        {10, 10, 0.25f, 0.15f, 0, 0.05f, {6, 10, 2, 0, 0}},   // 0.5 goes to 0
        {100, 100, 0.5f, 0.5f, 0.1f, 0.1f, {0, 80, 50, 10, 10}},
        {640, 480, 0, 0, 0, 0, {640, 480, 0, 0, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SharePreview::area(c.W, c.H, c.l, c.r, c.t, c.b), c.want) << c.W << "x" << c.H;
}

class SharePreviewTest : public GameTest {
  protected:
    // The borders text is pasted straight after the last field of SharePreview, so it must be
    // empty or begin with a comma. The return type has to be void for ASSERT_TRUE to compile here.
    void open(int w, int h, const std::string& borders = "") {
        e.setScreenSize(w, h);
        ASSERT_TRUE(e.system<engine::Renderer>()->enable(true));
        load("shot", R"({"objects":[
          {"name":"Main Camera","tag":"MainCamera","components":[{"type":"Camera","fields":
            {"orthographicSize":5,"backgroundColor":[0.2,0.4,0.6,1]}}]},
          {"name":"UICanvas","components":[{"type":"Canvas","fields":{"scaleMode":0}},{"type":"RectTransform"}],"children":[
            {"name":"left","transform":{"position":[-40,0]},"components":[
              {"type":"RectTransform","fields":{"sizeDelta":[30,60]}},{"type":"Image","fields":{"color":[0,1,0,1]}}]},
            {"name":"mark","components":[{"type":"RectTransform","fields":{"sizeDelta":[10,10]}},
              {"type":"Image","fields":{"color":[1,0,0,1]}}]},
            {"name":"window","active":false,"components":[{"type":"RectTransform"}],"children":[
              {"name":"picture","components":[{"type":"RectTransform"},{"type":"Image"}]}]}]},
          {"name":"share","components":[{"type":"SharePreview","fields":{
            "SharePopupWindow":{"ref":"UICanvas/window"},
            "SharePopupImage":{"ref":"UICanvas/window/picture","component":"Image"},
            "SharePopupWatermark":{"ref":"UICanvas/mark"})" +
                         borders + "}}]}]}");
        share = e.find("share")->getComponent<SharePreview>();
        mark = e.find("UICanvas")->transform().find("mark")->gameObject();
        e.frame();
    }
    SharePreview* share = nullptr;
    engine::GameObject* mark = nullptr;
};

TEST_F(SharePreviewTest, CapturesTheFrameInsideTheBordersWithTheWatermark) {
    for (auto [w, h] : {std::pair{200, 120}, std::pair{25, 25}, std::pair{161, 99}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        open(w, h);
        EXPECT_FALSE(mark->activeSelf()) << "hidden from the start";
        share->TakeScreenshot();
        EXPECT_TRUE(mark->activeSelf());
        e.frame();  // drawn with the watermark, captured at the end of the frame
        EXPECT_FALSE(mark->activeSelf()) << "hidden again before the next frame is drawn";
        ASSERT_TRUE(share->createdTexture);
        const Area a = share->currentArea();
        EXPECT_EQ(share->createdTexture->width(), a.w);
        EXPECT_EQ(share->createdTexture->height(), a.h);
        EXPECT_TRUE(e.find("UICanvas")->transform().find("window")->gameObject()->activeSelf());
        auto* img = e.find("UICanvas")
                        ->transform()
                        .find("window/picture")
                        ->gameObject()
                        ->getComponent<engine::Image>();
        ASSERT_TRUE(img->sprite());
        EXPECT_EQ(img->sprite()->texture(), share->createdTexture);
        EXPECT_EQ(img->sprite()->pixelsPerUnit(), 100);

        // The same frame drawn again with the watermark: the capture is exactly its pixels.
        auto picture = share->createdTexture;
        // The popup was still closed when the picture was taken, so it must be closed again for
        // the redrawn frame to match.
        share->SharePopupWindow->setActive(false);
        mark->setActive(true);
        e.frame();
        auto frame = e.system<engine::Renderer>()->capture(0, 0, w, h);
        int differing = 0;
        for (int y = 0; y < a.h; ++y)
            for (int x = 0; x < a.w; ++x)
                if (picture->getPixel32(x, y) != frame->getPixel32(a.x + x, a.y + y)) ++differing;
        EXPECT_EQ(differing, 0);
        // The mark is a red square in the middle of the canvas. Subtracting the area's corner
        // turns the screen's middle pixel into a picture pixel; colours read as 0xRRGGBBAA.
        EXPECT_EQ(picture->getPixel32(w / 2 - a.x, h / 2 - a.y), 0xFF0000FFu)
            << "the watermark is in the picture";
        mark->setActive(false);
        e.system<engine::Renderer>()->disable();
    }
}

// The box frames exactly what a capture takes: its lines lie just outside the area.
TEST_F(SharePreviewTest, TheCaptureAreaBoxFramesTheAreaOnTheLiveScreen) {
    // On 200 x 120 the width is 200 * (1 - 0.1 - 0.2) = 140 and the height 120 * (1 - 0.25 - 0.1)
    // = 78.
    const std::string borders =
        R"(,"BorderLeft":0.1,"BorderRight":0.2,"BorderTop":0.25,"BorderBottom":0.1)";
    for (bool simulate : {true, false}) {
        SCOPED_TRACE(simulate);
        open(200, 120, borders + ",\"simulateCapturedArea\":" + (simulate ? "true" : "false"));
        e.frame();
        const Area a = share->currentArea();  // 140 x 78 at (20, 12), 30 below the top
        ASSERT_EQ(a, (Area{140, 78, 20, 12, 30}));
        auto frame = e.system<engine::Renderer>()->capture(0, 0, 200, 120);
        // Without the simulated box the expected colour is the background at 5,5, so the same
        // points show that no line was drawn.
        const std::uint32_t box = simulate ? 0xFF0000FFu : frame->getPixel32(5, 5);
        // The area covers columns 20 to 159 and rows 12 to 89, so the lines are expected at
        // columns 19 and 160 and rows 11 and 90.
        struct Point {
            int x, y;
            bool onBox;
        } points[] = {{19, 50, true},   {20, 50, false},  {160, 50, true},
                      {159, 50, false}, {100, 11, true},  {100, 12, false},
                      {100, 90, true},  {100, 89, false}, {5, 5, false}};
        for (const Point& p : points) {
            if (p.onBox) {
                EXPECT_EQ(frame->getPixel32(p.x, p.y), box) << p.x << "," << p.y;
            } else if (simulate) {
                EXPECT_NE(frame->getPixel32(p.x, p.y), box) << p.x << "," << p.y;
            }
        }
        share->TakeScreenshot();
        e.frame();
        ASSERT_TRUE(share->createdTexture);
        // Column 0 of the picture is screen column 20, right beside the box line at 19.
        EXPECT_NE(share->createdTexture->getPixel32(0, a.h / 2), 0xFF0000FFu)
            << "the box is not in the picture";
        e.system<engine::Renderer>()->disable();
    }
}

TEST_F(SharePreviewTest, BordersThatLeaveNoPixelCaptureNothing) {
    // Half from each side leaves a width of 0. The request itself is accepted; the frame that
    // follows logs the message and still hides the watermark.
    open(100, 100, R"(,"BorderLeft":0.5,"BorderRight":0.5)");
    share->TakeScreenshotAndShare();
    EXPECT_TRUE(share->instantShare);
    e.frame();
    EXPECT_TRUE(e.world().log().contains("Invalid bounds!"));
    EXPECT_FALSE(share->createdTexture);
    EXPECT_FALSE(mark->activeSelf());
    EXPECT_FALSE(share->SharePopupWindow->activeSelf());
}

}  // namespace
}  // namespace game::test
