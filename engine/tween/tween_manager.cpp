/*
 * Keeps the list of a world's running tweens, advances them each frame and finds or kills them by
 * target. Callbacks run in the middle of these passes and may add or kill tweens, so the loops
 * work on a fixed count or on a copy of the list.
 */
#include "engine/tween/tween_manager.hpp"

#include <algorithm>

#include "engine/scene/game_object.hpp"
#include "engine/scene/transform.hpp"

namespace engine {

ENGINE_SYSTEM(TweenManager, SystemOrder::Tweens);

TweenManager::~TweenManager() {
    // Callbacks may hold handles to their own tween; drop them so nothing is kept alive.
    for (auto& t : tweens_) t->releaseCallbacks();
    tweens_.clear();
}

TweenManager* TweenManager::of(Object* target) {
    World* world = nullptr;
    target = normalise(target);
    if (auto* go = dynamic_cast<GameObject*>(target))
        world = go->world();
    else if (auto* c = dynamic_cast<Component*>(target))
        world = c->world();
    return world ? world->system<TweenManager>() : nullptr;
}

void TweenManager::add(const TweenPtr& tween) {
    if (tween) tweens_.push_back(tween);
}

void TweenManager::afterUpdate(float scaledDt, float realDt) {
    // Tweens added by callbacks land beyond n and wait for the next frame; indexing stays valid
    // when the vector grows, where iterators would not.
    const size_t n = tweens_.size();
    for (size_t i = 0; i < n; ++i) {
        TweenPtr t = tweens_[i];
        t->advance(t->unscaled() ? realDt : scaledDt);
    }
    // Removal waits until the pass is over so that indices do not shift. Nested tweens leave too,
    // as their sequence drives them.
    std::erase_if(tweens_, [](const TweenPtr& t) { return !t->isActive() || t->isNested(); });
}

Object* TweenManager::normalise(Object* target) {
    // Transform tweens carry the object as their target, so a lookup by transform must be mapped
    // to it.
    if (auto* tr = dynamic_cast<Transform*>(target)) return tr->gameObject();
    return target;
}

int TweenManager::kill(Object* target, bool complete) {
    target = normalise(target);
    if (!target) return 0;
    int n = 0;
    for (const TweenPtr& t : tweensOf(target)) {
        t->kill(complete);
        ++n;
    }
    return n;
}

void TweenManager::killAll(bool complete) {
    auto all = tweens_;
    for (auto& t : all) t->kill(complete);
}

std::vector<TweenPtr> TweenManager::tweensOf(Object* target) const {
    target = normalise(target);
    std::vector<TweenPtr> out;
    if (!target) return out;
    // Compares the exact pointer: a tween that targets a component is not found through that
    // component's object.
    for (const TweenPtr& t : tweens_)
        if (t->isActive() && !t->isNested() && t->target() == target) out.push_back(t);
    return out;
}

bool TweenManager::isTweening(Object* target) const {
    return !tweensOf(target).empty();
}

size_t TweenManager::activeCount() const {
    return static_cast<size_t>(std::count_if(tweens_.begin(), tweens_.end(), [](const TweenPtr& t) {
        return t->isActive() && !t->isNested();
    }));
}

}  // namespace engine
