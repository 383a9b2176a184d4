#pragma once
#include "engine/core/math.hpp"
#include "engine/core/rect.hpp"
#include "engine/scene/component.hpp"

namespace engine {

class Canvas;

// A widget's rectangle in canvas pixels (origin at the bottom-left of the root canvas).
// The anchors (0..1 of the parent's rectangle) set how the size follows the parent's:
// size = (anchorMax - anchorMin) * parent size + sizeDelta. The anchored position is the
// object's Transform local position: it places the pivot relative to the anchor point, so a
// tween of the local position moves the widget from where its anchors put it. The local scale
// scales about the pivot; rotation does not change the rectangle.
class RectTransform : public Component {
  public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 sizeDelta{100, 100};

    Vec2 anchoredPosition() const;
    void setAnchoredPosition(Vec2 p);
    Vec2 size() const;
    float width() const { return size().x; }
    float height() const { return size().y; }
    // Sets sizeDelta so that the size becomes `s` under the current anchors.
    void setSize(Vec2 s);
    // The rectangle in the object's own frame (origin at the pivot, unscaled).
    Rect rect() const;

    // Canvas pixels, scale of every ancestor included.
    Rect canvasRect() const;
    // Screen pixels (origin bottom-left).
    Rect screenRect() const;
    // A point of the own frame in canvas pixels.
    Vec2 localToCanvas(Vec2 local) const;

    // The outermost canvas above (or on) this object; null outside any canvas.
    Canvas* rootCanvas() const;

    // Layout is computed when asked, so there is never anything to bring up to date.
    static void forceUpdateRectTransforms() {}

    // The object's RectTransform, or null.
    static RectTransform* of(const GameObject* go);
    // The size of an object's rectangle: a canvas root's canvas size, a RectTransform's size,
    // zero for a plain object.
    static Vec2 sizeOf(const GameObject* go);
    // Where an object's pivot sits in its parent's frame.
    static Vec2 pivotInParent(const GameObject* go);
    // A point of an object's own frame in canvas pixels (plain objects count as points).
    static Vec2 toCanvas(const GameObject* go, Vec2 local);
    static Canvas* rootCanvasOf(const GameObject* go);
};

}  // namespace engine
