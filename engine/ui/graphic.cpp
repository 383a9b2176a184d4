/*
 * Answers where a widget lies on screen, how opaque it is and whether a pointer can hit it. Each
 * answer is computed from the hierarchy at the time of the call, through RectTransform,
 * CanvasGroup and ScrollRect. hitTest() needs the point inside both the widget's rectangle and the
 * clip.
 */
#include "engine/ui/graphic.hpp"

#include <algorithm>

#include "engine/scene/game_object.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scroll_rect.hpp"

namespace engine {

RectTransform* Graphic::rectTransform() const {
    return RectTransform::of(gameObject());
}

Canvas* Graphic::canvas() const {
    return RectTransform::rootCanvasOf(gameObject());
}

Rect Graphic::screenRect() const {
    if (RectTransform* rt = rectTransform()) return rt->screenRect();
    // Without a RectTransform the object counts as a point, so the rectangle has no size.
    Canvas* c = canvas();
    Vec2 p = RectTransform::toCanvas(gameObject(), {});
    if (c) p = c->canvasToScreen(p);
    return {p.x, p.y, 0, 0};
}

float Graphic::effectiveAlpha() const {
    return color.a * CanvasGroup::alphaOf(gameObject());
}

std::optional<Rect> Graphic::screenClip() const {
    std::optional<Rect> clip;
    for (const Transform* t = transform().parent(); t; t = t->parent()) {
        ScrollRect* s = t->gameObject()->getComponent<ScrollRect>();
        if (!s || !s->enabled()) continue;
        Rect v = s->viewportScreenRect();
        if (!clip) {
            clip = v;
            continue;
        }
        // Viewports spanning x 0..100 and 60..200 leave 60..100. Disjoint ones give a width
        // clamped to 0, so the clip remains set but empty rather than negative.
        float x0 = std::max(clip->x, v.x), y0 = std::max(clip->y, v.y);
        float x1 = std::min(clip->xMax(), v.xMax()), y1 = std::min(clip->yMax(), v.yMax());
        clip = Rect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    return clip;
}

bool Graphic::isDrawn() const {
    if (!isAlive() || !isActiveAndEnabled()) return false;
    Canvas* c = canvas();
    return c && c->isActiveAndEnabled();
}

bool Graphic::hitTest(Vec2 screen) const {
    if (!screenRect().contains(screen)) return false;
    auto clip = screenClip();
    return !clip || clip->contains(screen);
}

}  // namespace engine
