/*
 * Exposes a waypoint move to scene data and builds it through Tweens::path(). Only the transform,
 * waypoints, duration and space are passed on; TweenComponent::build() applies the other settings
 * to the tween returned.
 */
#include "engine/tween/tween_path.hpp"

#include "engine/scene/component_registry.hpp"
#include "engine/tween/tweens.hpp"

namespace engine {

ENGINE_COMPONENT(TweenPath) {
    // The shared timing fields are listed again beside the two path fields, so a new setting in
    // TweenComponent must be added here too before scene data can use it.
    type.field("waypoints", &TweenPath::waypoints)
        .field("local", &TweenPath::local)
        .field("duration", &TweenPath::duration)
        .field("delay", &TweenPath::delay)
        .field("ease", &TweenPath::ease)
        .field("loops", &TweenPath::loops)
        .field("loopType", &TweenPath::loopType)
        .field("relative", &TweenPath::relative)
        .field("autoPlay", &TweenPath::autoPlay)
        .field("autoKill", &TweenPath::autoKill)
        .field("ignoreTimeScale", &TweenPath::ignoreTimeScale)
        .field("onComplete", &TweenPath::onComplete)
        .op("play", &TweenPath::play)
        .op("restart", &TweenPath::restart)
        .op("pause", &TweenPath::pause)
        .op("kill", &TweenPath::kill)
        .op("complete", &TweenPath::complete);
}

TweenPtr TweenPath::makeTween() {
    return Tweens::path(&transform(), waypoints, duration, local);
}

}  // namespace engine
