/*
 * Takes a picture of the screen inside the borders and shows it in a preview popup. area() turns
 * border fractions into pixels, and both the live outline in lateUpdate() and the capture()
 * coroutine use it through currentArea(). The two public screenshot methods start that coroutine,
 * which shows the watermark, waits for the frame to be drawn, reads the pixels and hides the
 * watermark again.
 */
#include "game/promo/share_preview.hpp"

#include <cfenv>
#include <cmath>

#include "engine/core/debug_log.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/sprite.hpp"
#include "engine/scene/component_registry.hpp"
#include "engine/scene/world.hpp"

namespace game {

ENGINE_COMPONENT(SharePreview) {
    type.field("SharePopupImage", &SharePreview::SharePopupImage)
        .field("SharePopupWindow", &SharePreview::SharePopupWindow)
        .field("SharePopupWatermark", &SharePreview::SharePopupWatermark)
        .field("ScreenshotName", &SharePreview::ScreenshotName)
        .field("ShareText", &SharePreview::ShareText)
        .field("simulateCapturedArea", &SharePreview::simulateCapturedArea)
        .field("BorderTop", &SharePreview::BorderTop)
        .field("BorderBottom", &SharePreview::BorderBottom)
        .field("BorderLeft", &SharePreview::BorderLeft)
        .field("BorderRight", &SharePreview::BorderRight)
        .op("TakeScreenshot", &SharePreview::TakeScreenshot)
        .op("TakeScreenshotAndShare", &SharePreview::TakeScreenshotAndShare);
}

namespace {
// 2.5 gives 2 and 3.5 gives 4, whereas std::round would turn 2.5 into 3.
int nearestEven(float v) {
    // The default rounding mode rounds halves to even; the value is kept in single precision.
    return static_cast<int>(std::nearbyintf(v));
}
}  // namespace

SharePreview::Area SharePreview::area(int screenW, int screenH, float left, float right, float top,
                                      float bottom) {
    const float W = static_cast<float>(screenW);
    const float H = static_cast<float>(screenH);
    // On a 1080 by 1920 screen with borders of 0.1 the sides are 108 and top and bottom 192, so w
    // = 864, h = 1536, x = 108 and y = 192.
    const float lw = left * W, rw = right * W, th = top * H, bh = bottom * H;
    const float w = W - lw - rw;
    const float h = H - th - bh;
    // Each value is rounded by itself, so the parts need not add up to the screen: a height of 15
    // with borders of 0.1 gives 2 + 12 + 2 = 16. Borders that add up to 1 or more give a size of
    // zero or less, which the callers check.
    return {nearestEven(w), nearestEven(h), nearestEven(lw), nearestEven(bh), nearestEven(th)};
}

SharePreview::Area SharePreview::currentArea() const {
    return area(world()->screen().width(), world()->screen().height(), BorderLeft, BorderRight,
                BorderTop, BorderBottom);
}

void SharePreview::start() {
    // Hides the watermark even if the scene has it active, so it shows only during a capture.
    showWatermark(false);
}

// The box that frames what a capture would take, on the live screen: left edge at x, top
// edge `top` below the screen's top, w by h.
void SharePreview::lateUpdate() {
    if (!simulateCapturedArea) return;
    const Area a = currentArea();
    if (a.w < 1 || a.h < 1) return;
    if (auto* renderer = world()->system<engine::Renderer>()) {
        // Turns the distance from the top into a bottom edge, as the origin is bottom-left: 1920 -
        // 192 - 1536 = 192.
        const float bottom = static_cast<float>(world()->screen().height() - a.top - a.h);
        renderer->outlineThisFrame(
            {static_cast<float>(a.x), bottom, static_cast<float>(a.w), static_cast<float>(a.h)},
            kBoxColor);
    }
}

void SharePreview::showWatermark(bool on) {
    if (SharePopupWatermark) SharePopupWatermark->setActive(on);
}

void SharePreview::TakeScreenshot() {
    instantShare = false;
    startCoroutine(capture());
}

void SharePreview::TakeScreenshotAndShare() {
    instantShare = true;
    startCoroutine(capture());
}

engine::Routine SharePreview::capture() {
    // Must come before the wait, so that the watermark is drawn in the frame being captured.
    showWatermark(true);
    co_await engine::endOfFrame();
    // Worked out after the wait, so it fits the screen size of the frame that was just drawn.
    const Area a = currentArea();
    engine::Renderer* renderer = world()->system<engine::Renderer>();
    if (a.w < 1 || a.h < 1) {
        world()->log().error("Invalid bounds!");
    } else if (renderer) {
        if (auto tex = renderer->capture(a.x, a.y, a.w, a.h)) {
            // Replaced only by a successful capture; a failed one leaves the previous texture and
            // preview as they were.
            createdTexture = tex;
            // Opened after the pixels are read, so the popup does not appear in its own picture.
            if (SharePopupWindow) SharePopupWindow->setActive(true);
            if (SharePopupImage)
                SharePopupImage->setSprite(engine::Sprite::create(
                    tex,
                    {0, 0, static_cast<float>(tex->width()), static_cast<float>(tex->height())},
                    {0.5f, 0.5f}, 100));
        }
    }
    // Reached on each path, including invalid bounds and a missing renderer, so the watermark does
    // not stay on screen.
    showWatermark(false);
    co_await engine::nextFrame();
}

}  // namespace game
