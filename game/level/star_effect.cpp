/*
 * Reveals stars one at a time: show hides them all, stops a reveal still running and starts a new
 * routine, which waits, switches on the next star and reports its index through onStar.
 */
#include "game/level/star_effect.hpp"

#include <algorithm>

#include "engine/scene/component_registry.hpp"

namespace game {

engine::GameObject* StarEffect::star(int index) const {
    if (index < 0 || index >= static_cast<int>(stars.size())) return nullptr;
    return stars[static_cast<size_t>(index)].get();
}

void StarEffect::show(int count) {
    count_ = std::clamp(count, 0, static_cast<int>(stars.size()));
    for (auto& s : stars)
        if (s) s->setActive(false);
    // Without this stop, a second show would leave two routines switching on stars, the older one
    // by its old count.
    if (running_.running()) stopCoroutine(running_);
    running_ = startCoroutine(reveal(count_));
}

engine::Routine StarEffect::reveal(int count) {
    for (int i = 0; i < count; ++i) {
        co_await engine::waitSeconds(interval);
        engine::GameObject* s = star(i);
        // An empty slot still uses up its interval but sends no call.
        if (!s) continue;
        s->setActive(true);
        if (onStar.target) {
            // The index is written into a copy, so the argument configured in onStar stays
            // unchanged.
            engine::BoundCall call = onStar;
            call.arg = i;
            call.invoke();
        }
    }
}

ENGINE_COMPONENT(StarEffect) {
    type.field("stars", &StarEffect::stars)
        .field("interval", &StarEffect::interval)
        .field("onStar", &StarEffect::onStar)
        .op("show", &StarEffect::show);
}

}  // namespace game
