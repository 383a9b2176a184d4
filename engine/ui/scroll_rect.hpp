#pragma once
#include "engine/core/rect.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"

namespace engine {

class RectTransform;

// Holds a content rectangle larger than its viewport and moves it with pointer drags along
// the allowed axes, kept so that the content covers the viewport (a content smaller than the
// viewport stays at its top-left). Widgets below it show and take hits only inside the
// viewport. A drag that starts on a button inside cancels that button's click.
class ScrollRect : public Component {
  public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // empty: this object's own rectangle
    bool horizontal = true;
    bool vertical = true;
    bool clamped = true;

    Rect viewportScreenRect() const;
    // Moves the content by a distance in screen pixels, then keeps it in bounds.
    void scrollBy(Vec2 screenDelta);
    // Puts the content back within bounds.
    void clampContent();
};

}  // namespace engine
