#pragma once
#include <optional>

#include "engine/core/math.hpp"
#include "engine/core/rect.hpp"
#include "engine/scene/component.hpp"

namespace engine {

class Canvas;
class RectTransform;

// Base of the visible widgets (Image, RawImage, Text): a colour and whether the widget takes
// pointer hits. A hit widget hides everything drawn under it from the pointer, even when it is
// fully transparent.
class Graphic : public Component {
  public:
    Color color = Color::white();
    bool raycastTarget = true;

    Color getColor() const { return color; }
    void setColor(Color c) { color = c; }

    RectTransform* rectTransform() const;
    Canvas* canvas() const;  // the root canvas; null outside any
    Rect screenRect() const;
    // The colour's alpha times every canvas group above.
    float effectiveAlpha() const;
    // The part of the screen the widget may show in and be hit in: the intersection of the
    // viewports of the scroll views above it; none when nothing clips it.
    std::optional<Rect> screenClip() const;
    // Drawn this frame: alive, enabled, object active, under an enabled root canvas.
    bool isDrawn() const;
    // Would a pointer at this screen point hit this widget (ignoring what lies above)?
    virtual bool hitTest(Vec2 screen) const;
};

}  // namespace engine
