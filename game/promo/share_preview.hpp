#pragma once
#include <memory>
#include <string>

#include "engine/render/texture.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/ref.hpp"
#include "engine/ui/image.hpp"

namespace game {

// Captures the screen inside borders (fractions of its size) at the end of a frame and shows
// the picture in a preview window; the watermark is shown for the captured frame only. The
// capture is neither saved nor shared.
class SharePreview : public engine::Component {
  public:
    // The capture area in screen pixels (origin bottom-left); `top` is counted from the top.
    struct Area {
        int w, h, x, y, top;
        bool operator==(const Area&) const = default;
    };

    std::shared_ptr<engine::Texture> createdTexture;
    bool instantShare = false;
    std::string screenshotPath;
    engine::Ref<engine::Image> SharePopupImage;
    engine::Ref<engine::GameObject> SharePopupWindow;
    engine::Ref<engine::GameObject> SharePopupWatermark;
    std::string ScreenshotName = "screenshot.png";
    std::string ShareText = "just works!";
    bool simulateCapturedArea = false;
    float BorderTop = 0.1f;
    float BorderBottom = 0.1f;
    float BorderLeft = 0.1f;
    float BorderRight = 0.1f;

    static constexpr engine::Color kBoxColor{1, 0, 0, 1};

    void start() override;
    void lateUpdate() override;
    void TakeScreenshot();
    void TakeScreenshotAndShare();

    // Each value in single precision, then to the nearest whole number, halves to even.
    static Area area(int screenW, int screenH, float left, float right, float top, float bottom);
    Area currentArea() const;

  private:
    engine::Routine capture();
    void showWatermark(bool on);
};

}  // namespace game
