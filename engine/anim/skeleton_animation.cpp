#include "engine/anim/skeleton_animation.hpp"

#include <cmath>

#include "engine/core/debug_log.hpp"
#include "engine/scene/component_registry.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/world.hpp"
#include "engine/time/time.hpp"

namespace engine {

ENGINE_COMPONENT(SkeletonAnimation) {
    type.field("skeletonData", &SkeletonAnimation::skeletonData)
        .field("animationName", &SkeletonAnimation::animationName)
        .field("loop", &SkeletonAnimation::loop)
        .field("initialSkinName", &SkeletonAnimation::initialSkinName)
        .field("timeScale", &SkeletonAnimation::timeScale)
        .field("onComplete", &SkeletonAnimation::onComplete)
        .op("setAnimationName", &SkeletonAnimation::setAnimationName)
        .op("setSkin", [](SkeletonAnimation& s, const nlohmann::json& j) {
            s.setSkin(operationArgument<std::string>(j));
        });
}

void SkeletonAnimation::awake() {
    initialize(false);
}

void SkeletonAnimation::initialize(bool overwrite) {
    if (valid_ && !overwrite) return;
    valid_ = false;
    current_.clear();
    time_ = 0;
    doneOnce_ = false;
    skin_.clear();
    if (!skeletonData) {
        DebugLog::warning("skeleton on " + gameObject()->name() + " has no skeleton data");
        return;
    }
    valid_ = true;
    if (skeletonData->hasSkin(initialSkinName)) {
        skin_ = initialSkinName;
    } else {
        DebugLog::warning("skeleton " + skeletonData->name + " has no skin " + initialSkinName);
        skin_ = "default";
    }
    if (!animationName.empty()) setAnimation(animationName, loop);
}

bool SkeletonAnimation::setAnimation(const std::string& name, bool looping) {
    if (!valid_) return false;
    if (!skeletonData->hasAnimation(name)) {
        DebugLog::warning("skeleton " + skeletonData->name + " has no animation " + name);
        return false;
    }
    current_ = name;
    currentLoop_ = looping;
    time_ = 0;
    doneOnce_ = false;
    return true;
}

void SkeletonAnimation::setAnimationName(const std::string& name) {
    animationName = name;
    if (!valid_) return;
    if (name.empty())
        clearAnimation();
    else
        setAnimation(name, loop);
}

bool SkeletonAnimation::setSkin(const std::string& name) {
    if (!valid_) return false;
    if (!skeletonData->hasSkin(name)) {
        DebugLog::warning("skeleton " + skeletonData->name + " has no skin " + name);
        return false;
    }
    skin_ = name;
    return true;
}

void SkeletonAnimation::clearAnimation() {
    current_.clear();
    time_ = 0;
    doneOnce_ = false;
}

int SkeletonAnimation::addCompleteListener(CompleteListener fn) {
    listeners_.emplace_back(nextListener_, std::move(fn));
    return nextListener_++;
}

void SkeletonAnimation::removeCompleteListener(int id) {
    std::erase_if(listeners_, [id](const auto& p) { return p.first == id; });
}

void SkeletonAnimation::completed() {
    std::string name = current_;
    Ref<Component> self(this);
    auto listeners = listeners_;
    for (auto& [_, fn] : listeners) {
        if (fn) fn(name);
        if (!self) return;
    }
    if (!onComplete.op.empty()) {
        BoundCall call = onComplete;
        call.arg = name;
        call.invoke();
    }
}

void SkeletonAnimation::update() {
    if (!valid_ || current_.empty()) return;
    const std::string playing = current_;
    float duration = skeletonData->duration(current_);
    float before = time_;
    time_ += world()->time().deltaTime() * timeScale;
    if (currentLoop_) {
        // Each loop's end is a completion; a zero-length loop completes every frame.
        // Lap counts are capped before the cast, so a tiny duration cannot overflow it.
        auto lap = [duration](float t) { return std::min(std::floor(t / duration), 1e9f); };
        long laps = duration > 0 ? static_cast<long>(lap(time_)) - static_cast<long>(lap(before))
                                 : (time_ > before ? 1 : 0);
        Ref<Component> self(this);
        for (long i = 0; i < std::min(laps, 100L) && self && current_ == playing; ++i) completed();
    } else if (!doneOnce_ && time_ >= duration) {
        doneOnce_ = true;
        completed();
    }
}

}  // namespace engine
