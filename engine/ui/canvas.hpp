#pragma once
#include "engine/core/math.hpp"
#include "engine/scene/component.hpp"

namespace engine {

enum class CanvasScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };

// A screen-space overlay canvas: its rectangle covers the screen, drawn over the world. With
// ScaleWithScreenSize the canvas keeps about the reference resolution and scales to the
// screen by 2^lerp(log2(screen w / ref w), log2(screen h / ref h), matchWidthOrHeight).
// Canvases draw in ascending sortingOrder; the object's pivot (its RectTransform's, else the
// centre) is the origin its children are placed from.
class Canvas : public Component {
  public:
    CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution{1280, 720};
    float matchWidthOrHeight = 0.5f;
    float constantScaleFactor = 1;
    int sortingOrder = 0;

    // Screen pixels per canvas pixel (1 when the screen or the reference has no size).
    float scaleFactor() const;
    // The canvas in its own pixels.
    Vec2 size() const;
    // Canvas pixels to screen pixels and back.
    Vec2 canvasToScreen(Vec2 p) const { return p * scaleFactor(); }
    Vec2 screenToCanvas(Vec2 p) const { return p / scaleFactor(); }
    // This canvas has no canvas above it.
    bool isRootCanvas() const;
};

}  // namespace engine
