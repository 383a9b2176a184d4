/*
 * Manages the single tween behind a scene component: play, restart and autoplay either reuse the
 * one held or build a new one from the current fields.
 */
#include "engine/tween/tween_component.hpp"

#include "engine/core/debug_log.hpp"
#include "engine/scene/world.hpp"

namespace engine {

void TweenComponent::build() {
    // Ends the previous tween without completing it, so two never run for one component.
    if (tween_) tween_->kill();
    // Scene data may give no time at all; the tween then jumps to its end on its first update.
    if (duration <= 0 && !warnedDuration_) {
        warnedDuration_ = true;
        world()->log().warning("tween on \"" + gameObject()->name() + "\": duration " +
                               std::to_string(duration) + " is not above 0, it jumps to its end");
    }
    tween_ = makeTween();
    if (!tween_) return;
    // The settings may follow makeTween() because a new tween reads its start values only at its
    // first update.
    tween_->setDelay(delay)
        ->setEase(ease)
        ->setLoops(loops, loopType)
        ->setRelative(relative)
        ->setAutoKill(autoKill)
        ->setUnscaled(ignoreTimeScale);
    if (!onComplete.op.empty()) {
        BoundCall call = onComplete;
        tween_->onComplete([call] { call.invoke(); });
    }
}

void TweenComponent::start() {
    if (autoPlay && !(tween_ && tween_->isActive())) build();
}

void TweenComponent::play() {
    // A finished tween kept alive by autoKill = false is replaced here, while restart() reuses it
    // with its old start values.
    if (tween_ && tween_->isActive() && !tween_->isComplete())
        tween_->play();
    else
        build();
}

void TweenComponent::restart() {
    if (tween_ && tween_->isActive())
        tween_->restart();
    else
        build();
}

void TweenComponent::pause() {
    if (tween_) tween_->pause();
}

void TweenComponent::kill() {
    if (tween_) tween_->kill();
}

void TweenComponent::complete() {
    if (tween_) tween_->complete();
}

void TweenComponent::onDestroy() {
    // The tween may target another object, and would otherwise outlive this component.
    kill();
}

}  // namespace engine
