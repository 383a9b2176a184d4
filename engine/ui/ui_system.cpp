/*
 * Keeps one order of widgets for both drawing and hit testing, and turns touches into presses,
 * scrolls and clicks. The painter walks graphicsInDrawOrder forwards and raycast walks it
 * backwards, so what is seen on top is also hit first. uiDispatch follows a single finger from
 * press to release, holding the pressed Selectable and the surrounding ScrollRect in between.
 * Every way a gesture can end goes through reset.
 */
#include "engine/ui/ui_system.hpp"

#include <algorithm>
#include <functional>

#include "engine/input/input.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/ui_painter.hpp"

namespace engine {

ENGINE_SYSTEM(UISystem, SystemOrder::UI);

UISystem::UISystem(World& world) : world_(world) {
    // The world's renderer draws the UI over the scene.
    world.service<RenderOverlay::Source>().make = [](Renderer& r) {
        // Only the recipe is stored here; each call makes a separate painter with its own text
        // cache.
        return std::make_unique<UiPainter>(r);
    };
}

std::vector<Canvas*> UISystem::canvasesInDrawOrder() const {
    std::vector<Canvas*> out;
    // Nested canvases are left out because the walk from their root reaches their widgets anyway;
    // listing them would draw those twice.
    for (Canvas* c : world_.findObjectsOfType<Canvas>())
        if (c->enabled() && c->isRootCanvas()) out.push_back(c);
    // Stable, so canvases with equal sortingOrder keep the order in which they were found.
    std::stable_sort(out.begin(), out.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return out;
}

std::vector<Graphic*> UISystem::graphicsInDrawOrder() const {
    std::vector<Graphic*> out;
    std::function<void(GameObject*)> visit = [&](GameObject* go) {
        // An inactive object ends the walk for its whole subtree.
        if (!go->isAlive() || !go->activeInHierarchy()) return;
        for (auto& c : go->components())
            if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->isAlive() && g->enabled())
                out.push_back(g);
        // Children come after their parent's own graphics, so they are drawn over it and hit
        // before it.
        for (Transform* t : go->transform().children()) visit(t->gameObject());
    };
    for (Canvas* c : canvasesInDrawOrder()) visit(c->gameObject());
    return out;
}

Graphic* UISystem::raycast(Vec2 screen) const {
    auto all = graphicsInDrawOrder();
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        Graphic* g = *it;
        // A widget skipped here lets the pointer through to whatever lies beneath it.
        if (!g->raycastTarget || !CanvasGroup::blocksRaycastsOf(g->gameObject())) continue;
        if (g->hitTest(screen)) return g;
    }
    return nullptr;
}

Selectable* UISystem::handlerFor(const Graphic* hit) {
    if (!hit) return nullptr;
    // The search starts at the hit object itself. Interactability is not tested, so a Selectable
    // that is enabled but not interactable still takes the hit and no parent is clicked in its
    // place.
    for (const Transform* t = &hit->transform(); t; t = t->parent())
        for (Selectable* s : t->gameObject()->getComponents<Selectable>())
            if (s->isActiveAndEnabled()) return s;
    return nullptr;
}

bool UISystem::isPointerOverUI() const {
    const Input* in = world_.system<Input>();
    if (!in) return false;
    if (in->touchCount() > 0) return raycast(in->getTouch(0).position) != nullptr;
    return in->mousePresent() && raycast(in->mousePosition()) != nullptr;
}

void UISystem::reset() {
    // pressAt_ can stay as it is, since the next press sets it before it is read.
    pressed_.reset();
    scroll_.reset();
    finger_ = -1;
    dragging_ = false;
}

void UISystem::uiDispatch() {
    // Copy: a click may load a scene or feed the input queue.
    const Input* in = world_.system<Input>();
    if (!in) return;
    std::vector<Touch> touches = in->touches();
    for (const Touch& t : touches) {
        // A press claims the finger even when it hits nothing, so other fingers are ignored until
        // that one is done.
        if (finger_ < 0) {
            if (t.phase != TouchPhase::Began) continue;
            Graphic* hit = raycast(t.position);
            finger_ = t.fingerId;
            pressAt_ = t.position;
            dragging_ = false;
            pressed_ = handlerFor(hit);
            scroll_.reset();
            // Looked up separately from the Selectable, so a button inside a scroll view can be
            // pressed and still drag the list.
            for (const Transform* p = hit ? &hit->transform() : nullptr; p; p = p->parent())
                if (auto* s = p->gameObject()->getComponent<ScrollRect>(); s && s->enabled()) {
                    scroll_ = s;
                    break;
                }
            if (Selectable* s = pressed_.get(); s && s->isInteractable()) s->onPointerDown();
            continue;
        }
        if (t.fingerId != finger_) continue;
        switch (t.phase) {
            case TouchPhase::Moved:
                if (ScrollRect* s = scroll_.get()) {
                    // Crossing the threshold scrolls by the whole way since the press, so the
                    // content catches up with the finger; later moves add only their own step.
                    // Without a ScrollRect dragging_ stays false, and distance alone does not
                    // cancel a click.
                    if (!dragging_ && Vec2::distance(t.position, pressAt_) >= kDragThreshold) {
                        dragging_ = true;
                        s->scrollBy(t.position - pressAt_);
                    } else if (dragging_) {
                        s->scrollBy(t.deltaPosition);
                    }
                }
                break;
            case TouchPhase::Ended: {
                // Copied before reset clears it. The reset has to come first because the click may
                // load a scene, and no gesture state may be left over by then.
                Ref<Selectable> target = pressed_;
                bool dragged = dragging_;
                reset();
                Selectable* s = target.get();
                // The release is tested afresh: the same Selectable must be under the finger, and
                // it must be interactable now, whatever it was at the press.
                if (s && !dragged && handlerFor(raycast(t.position)) == s && s->isInteractable())
                    s->onPointerClick();
                break;
            }
            case TouchPhase::Canceled:
                reset();
                break;
            default:
                break;
        }
    }
    // The pressing finger is gone without a release we saw (a scene switch, a cleared queue).
    if (finger_ >= 0 && std::none_of(touches.begin(), touches.end(),
                                     [&](const Touch& t) { return t.fingerId == finger_; }))
        reset();
}

}  // namespace engine
