/*
 * Combines the settings of the enabled groups found on an object and on each of its ancestors. The
 * three static queries share one upward walk and keep no cache, so their cost grows with depth.
 */
#include "engine/ui/canvas_group.hpp"

#include "engine/scene/component_registry.hpp"
#include "engine/scene/game_object.hpp"

namespace engine {

ENGINE_COMPONENT(CanvasGroup) {
    type.property("alpha", &CanvasGroup::alpha, &CanvasGroup::setAlpha)
        .field("interactable", &CanvasGroup::interactable)
        .field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
}

namespace {
template <class F>
void forGroups(const GameObject* go, F&& fn) {
    for (; go; go = go->transform().parent() ? go->transform().parent()->gameObject() : nullptr)
        for (CanvasGroup* g : go->getComponents<CanvasGroup>())
            if (g->enabled()) fn(*g);
}
}  // namespace

void CanvasGroup::setAlpha(float a) {
    // A stored NaN would spread through the products of alphaOf(), so it becomes 0.
    alpha_ = std::isnan(a) ? 0.0f : clamp01(a);
}

float CanvasGroup::alphaOf(const GameObject* go) {
    float a = 1;
    // Nested groups at 0.5 and 0.5 give 0.25; with no group the result stays 1.
    forGroups(go, [&](CanvasGroup& g) { a *= g.alpha(); });
    return a;
}

bool CanvasGroup::interactableOf(const GameObject* go) {
    bool on = true;
    forGroups(go, [&](CanvasGroup& g) { on = on && g.interactable; });
    return on;
}

bool CanvasGroup::blocksRaycastsOf(const GameObject* go) {
    bool on = true;
    forGroups(go, [&](CanvasGroup& g) { on = on && g.blocksRaycasts; });
    return on;
}

}  // namespace engine
