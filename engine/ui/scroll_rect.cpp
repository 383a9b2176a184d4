/*
 * Scrolls by shifting the content's anchored position. A drag distance arrives in screen pixels,
 * is stripped of the disabled axes, converted into the units of the content's parent and added to
 * the position. When clamping is on, the screen rectangles of content and viewport are then
 * compared and the correction goes through the same conversion, so dragging and clamping agree at
 * whatever scale.
 */
#include "engine/ui/scroll_rect.hpp"

#include <cmath>

#include "engine/scene/component_registry.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine {

ENGINE_COMPONENT(ScrollRect) {
    type.field("content", &ScrollRect::content)
        .field("viewport", &ScrollRect::viewport)
        .field("horizontal", &ScrollRect::horizontal)
        .field("vertical", &ScrollRect::vertical)
        .field("clamped", &ScrollRect::clamped);
}

namespace {
// Moves a widget by a distance in screen pixels, whatever the scales above it.
void moveOnScreen(RectTransform& rt, Vec2 screenDelta) {
    const Transform* parent = rt.transform().parent();
    const GameObject* p = parent ? parent->gameObject() : nullptr;
    Canvas* c = rt.rootCanvas();
    float f = c ? c->scaleFactor() : 1.0f;
    // Mapping the parent's points (0,0) and (1,1) gives its scale per axis. With 2 canvas pixels
    // per unit and a scale factor of 1.5, a 30 pixel drag becomes 30 / (2 * 1.5) = 10 units.
    Vec2 o = RectTransform::toCanvas(p, {0, 0});
    Vec2 u = RectTransform::toCanvas(p, {1, 1}) - o;  // canvas pixels per parent unit
    // An axis scaled to almost nothing gets no movement instead of a division by zero.
    float sx = std::fabs(u.x) > 1e-6f ? u.x * f : 0;
    float sy = std::fabs(u.y) > 1e-6f ? u.y * f : 0;
    Vec2 d{sx != 0 ? screenDelta.x / sx : 0, sy != 0 ? screenDelta.y / sy : 0};
    rt.setAnchoredPosition(rt.anchoredPosition() + d);
}
}  // namespace

Rect ScrollRect::viewportScreenRect() const {
    if (RectTransform* v = viewport.get()) return v->screenRect();
    if (RectTransform* own = RectTransform::of(gameObject())) return own->screenRect();
    return {};
}

void ScrollRect::scrollBy(Vec2 screenDelta) {
    RectTransform* c = content.get();
    if (!c) return;
    moveOnScreen(*c, {horizontal ? screenDelta.x : 0, vertical ? screenDelta.y : 0});
    if (clamped) clampContent();
}

void ScrollRect::clampContent() {
    RectTransform* c = content.get();
    if (!c) return;
    Rect v = viewportScreenRect();
    Rect r = c->screenRect();
    Vec2 fix{};
    // A viewport spanning 0..100 and content spanning -150..50 leave a gap on the right, so the
    // fix is 100 - 50 = +50.
    if (horizontal) {
        if (r.width <= v.width)
            fix.x = v.x - r.x;
        else if (r.x > v.x)
            fix.x = v.x - r.x;
        else if (r.xMax() < v.xMax())
            fix.x = v.xMax() - r.xMax();
    }
    // Y grows upwards, so short content is pinned by its top edge, yMax, and not by y.
    if (vertical) {
        if (r.height <= v.height)
            fix.y = v.yMax() - r.yMax();
        else if (r.yMax() < v.yMax())
            fix.y = v.yMax() - r.yMax();
        else if (r.y > v.y)
            fix.y = v.y - r.y;
    }
    if (fix.x != 0 || fix.y != 0) moveOnScreen(*c, fix);
}

}  // namespace engine
