/*
 * Computes widget rectangles on demand by walking up the hierarchy. Sizes resolve upward: size()
 * asks sizeOf() for the parent, which may call size() again, until a root canvas or an object
 * without a RectTransform ends the chain. Points resolve the same way in toCanvas(), one parent
 * frame at a time, and canvasRect() and screenRect() build on both. Nothing is cached, so changes
 * to anchors, scale or screen show at once.
 */
#include "engine/ui/rect_transform.hpp"

#include <algorithm>

#include "engine/scene/component_registry.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/ui/canvas.hpp"

namespace engine {

ENGINE_COMPONENT(RectTransform) {
    type.field("anchorMin", &RectTransform::anchorMin)
        .field("anchorMax", &RectTransform::anchorMax)
        .field("pivot", &RectTransform::pivot)
        .field("sizeDelta", &RectTransform::sizeDelta)
        .property("anchoredPosition", &RectTransform::anchoredPosition,
                  &RectTransform::setAnchoredPosition);
}

namespace {
Vec2 mul(Vec2 a, Vec2 b) {
    return {a.x * b.x, a.y * b.y};
}

const GameObject* parentOf(const GameObject* go) {
    const Transform* p = go->transform().parent();
    return p ? p->gameObject() : nullptr;
}

Vec2 pivotOf(const GameObject* go) {
    if (const RectTransform* rt = RectTransform::of(go)) return rt->pivot;
    return {0.5f, 0.5f};
}

Canvas* canvasRootHere(const GameObject* go) {
    Canvas* c = go->getComponent<Canvas>();
    return c && c->isRootCanvas() ? c : nullptr;
}
}  // namespace

RectTransform* RectTransform::of(const GameObject* go) {
    return go ? go->getComponent<RectTransform>() : nullptr;
}

Canvas* RectTransform::rootCanvasOf(const GameObject* go) {
    Canvas* found = nullptr;
    // Keeps overwriting the result up to the top, so the outermost canvas wins over nested ones.
    for (; go; go = parentOf(go))
        if (Canvas* c = go->getComponent<Canvas>()) found = c;
    return found;
}

Vec2 RectTransform::sizeOf(const GameObject* go) {
    if (!go) return {};
    // The canvas check comes first because a root canvas takes its size from the screen, even if
    // it also has a RectTransform.
    if (Canvas* c = canvasRootHere(go)) return c->size();
    if (const RectTransform* rt = of(go)) return rt->size();
    return {};
}

Vec2 RectTransform::pivotInParent(const GameObject* go) {
    Vec2 local = go->transform().localPosition().xy();
    const RectTransform* rt = of(go);
    const GameObject* parent = parentOf(go);
    if (!rt || !parent) return local;
    Vec2 parentSize = sizeOf(parent);
    Vec2 parentMin = -mul(parentSize, pivotOf(parent));
    // The anchor point is picked between the anchors by the pivot. In a 400x200 parent with a
    // centred pivot, both anchors at (1, 1) and a local position of (-10, -10) give (-200, -100) +
    // (400, 200) + (-10, -10) = (190, 90).
    Vec2 anchor = rt->anchorMin + mul(rt->anchorMax - rt->anchorMin, rt->pivot);
    return parentMin + mul(parentSize, anchor) + local;
}

Vec2 RectTransform::toCanvas(const GameObject* go, Vec2 local) {
    Vec2 q = local;
    while (go) {
        // Adding the pivot's offset moves the origin from the canvas pivot to its bottom-left
        // corner. The root's own scale is not applied.
        if (Canvas* c = canvasRootHere(go)) return mul(c->size(), pivotOf(go)) + q;
        Vec3 s = go->transform().localScale();
        // Scale acts about the object's pivot, so it multiplies the point before the pivot's place
        // in the parent is added.
        q = pivotInParent(go) + Vec2{q.x * s.x, q.y * s.y};
        go = parentOf(go);
    }
    return q;
}

Vec2 RectTransform::anchoredPosition() const {
    return gameObject() ? transform().localPosition().xy() : Vec2{};
}

void RectTransform::setAnchoredPosition(Vec2 p) {
    if (!gameObject()) return;
    Vec3 l = transform().localPosition();
    transform().setLocalPosition({p.x, p.y, l.z});
}

Vec2 RectTransform::size() const {
    if (!gameObject()) return sizeDelta;
    if (Canvas* c = canvasRootHere(gameObject())) return c->size();
    Vec2 parentSize = sizeOf(parentOf(gameObject()));
    return mul(anchorMax - anchorMin, parentSize) + sizeDelta;
}

void RectTransform::setSize(Vec2 s) {
    // Adding the difference leaves the anchors' share untouched: stretched over a 400-wide parent
    // with sizeDelta 0, asking for 300 gives a sizeDelta of -100.
    sizeDelta += s - size();
}

Rect RectTransform::rect() const {
    Vec2 s = size();
    Vec2 min = -mul(s, pivot);
    return {min.x, min.y, s.x, s.y};
}

Vec2 RectTransform::localToCanvas(Vec2 local) const {
    return toCanvas(gameObject(), local);
}

Rect RectTransform::canvasRect() const {
    Rect r = rect();
    Vec2 a = localToCanvas({r.x, r.y});
    Vec2 b = localToCanvas({r.xMax(), r.yMax()});
    // A negative scale swaps the corners, so they are sorted to keep width and height from going
    // negative.
    float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    return {x0, y0, std::max(a.x, b.x) - x0, std::max(a.y, b.y) - y0};
}

Rect RectTransform::screenRect() const {
    Rect r = canvasRect();
    Canvas* c = rootCanvas();
    float f = c ? c->scaleFactor() : 1.0f;
    return {r.x * f, r.y * f, r.width * f, r.height * f};
}

Canvas* RectTransform::rootCanvas() const {
    return rootCanvasOf(gameObject());
}

}  // namespace engine
