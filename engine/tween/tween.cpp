/*
 * Turns a clock in seconds into a loop index, a fraction and an eased value, and fires the
 * callbacks that belong to each step. A tween on its own is driven by advance(), one inside a
 * sequence by renderNested(); both take off the delay and hand the rest to render(), which shows
 * the value and counts loops. A callback may kill the tween midway, so killed_ is read again after
 * such calls before work goes on.
 */
#include "engine/tween/tween.hpp"

#include <climits>
#include <cmath>
#include <limits>

#include "engine/scene/enum_codec.hpp"

namespace engine {

// hasTarget_ remembers that a target was given, so an empty target_ later means it died, not that
// there never was one.
Tween::Tween(Object* target, float duration)
    : target_(target), hasTarget_(target != nullptr), duration_(duration < 0 ? 0 : duration) {}

TweenPtr Tween::setEase(Ease ease) {
    ease_ = ease;
    return shared_from_this();
}
TweenPtr Tween::setDelay(float seconds) {
    delay_ = seconds < 0 ? 0 : seconds;
    return shared_from_this();
}
TweenPtr Tween::setLoops(int count, LoopType type) {
    // Any negative count becomes -1 (endless) and 0 becomes 1, so loops_ is never 0.
    loops_ = count < 0 ? -1 : (count == 0 ? 1 : count);
    loopType_ = type;
    return shared_from_this();
}
TweenPtr Tween::setUnscaled(bool on) {
    unscaled_ = on;
    return shared_from_this();
}
TweenPtr Tween::setRelative(bool on) {
    relative_ = on;
    return shared_from_this();
}
TweenPtr Tween::setAutoKill(bool on) {
    autoKill_ = on;
    return shared_from_this();
}
TweenPtr Tween::setTarget(Object* target) {
    target_ = target;
    hasTarget_ = target != nullptr;
    return shared_from_this();
}
TweenPtr Tween::onComplete(std::function<void()> fn) {
    onComplete_ = std::move(fn);
    return shared_from_this();
}
TweenPtr Tween::onUpdate(std::function<void()> fn) {
    onUpdate_ = std::move(fn);
    return shared_from_this();
}
TweenPtr Tween::onStepComplete(std::function<void()> fn) {
    onStepComplete_ = std::move(fn);
    return shared_from_this();
}
TweenPtr Tween::onKill(std::function<void()> fn) {
    onKill_ = std::move(fn);
    return shared_from_this();
}

float Tween::fullDuration() const {
    return delay_ + duration_ * static_cast<float>(loops_ < 0 ? 1 : loops_);
}

float Tween::endTime() const {
    if (loops_ >= 0) return duration_ * static_cast<float>(loops_);
    // Endless: the end of the loop now playing.
    if (duration_ <= 0) return 0;
    // With a duration of 2 and 5 seconds elapsed this gives (2 + 1) * 2 = 6.
    return (std::floor(elapsed_ / duration_) + 1) * duration_;
}

bool Tween::render(float t) {
    if (killed_) return false;
    if (!subjectAlive()) {
        kill();
        return false;
    }
    // The flag outlives restart(), so start values are read once, at the first render past the
    // delay.
    if (!started_) {
        started_ = true;
        captureStart();
        if (killed_) return false;
    }
    if (t < 0) t = 0;
    const bool endless = loops_ < 0;
    const int loops = endless ? INT_MAX : loops_;
    int index = 0;
    float frac = 1;
    bool done = false;
    if (duration_ <= 0) {
        // Nothing to wait for: every loop is over at once (an endless one counts once).
        index = endless ? 0 : loops - 1;
        done = true;
    } else if (!endless && t >= duration_ * static_cast<float>(loops)) {
        index = loops - 1;
        done = true;
    } else {
        // With a duration of 2 and 3 loops, t = 5 gives loop 2 at fraction 0.5; from t = 6 on, the
        // branch above holds loop 2 at fraction 1.
        double whole = std::floor(static_cast<double>(t) / duration_);
        // The clamp keeps the cast within the range of int.
        index = whole >= INT_MAX ? INT_MAX - 1 : static_cast<int>(whole);
        frac = static_cast<float>((t - whole * duration_) / duration_);
    }
    elapsed_ = t;
    // Odd yoyo loops run the same curve backwards: with a duration of 2, t = 2.5 is loop 1 at
    // fraction 0.25, shown as 0.75.
    bool backward = loopType_ == LoopType::Yoyo && index % 2 == 1;
    float f = backward ? 1 - frac : frac;
    apply(evaluateEase(ease_, f), f, loopType_ == LoopType::Incremental ? index : 0);
    if (killed_) return false;
    call(onUpdate_);
    if (killed_) return false;
    int finished = done ? (endless ? completedLoops_ + 1 : loops) : index;
    // Lowering the count calls nothing, but lets onStepComplete fire again when those loops are
    // replayed.
    if (finished < completedLoops_) completedLoops_ = finished;  // rewound by a sequence
    while (completedLoops_ < finished) {
        ++completedLoops_;
        call(onStepComplete_);
        if (killed_) return false;
    }
    return done;
}

void Tween::renderNested(float local) {
    if (killed_) return;
    if (hasTarget_ && !target_) {
        kill();
        return;
    }
    if (local < delay_) {
        // The playhead went back before the tween's place, so a started tween shows its start
        // again; clearing complete_ lets onComplete fire on the next pass.
        if (started_) render(0);
        complete_ = false;
        return;
    }
    bool done = render(local - delay_);
    if (killed_) return;
    if (!done) {
        complete_ = false;
    } else if (!complete_) {
        complete_ = true;
        call(onComplete_);
    }
}

void Tween::advance(float dt) {
    if (killed_ || nested_ || !playing_ || complete_) return;
    if (hasTarget_ && !target_) {
        kill();
        return;
    }
    position_ += dt;
    if (position_ < delay_) return;
    // Time beyond the delay carries over: a delay of 1 and a position of 1.25 render at 0.25.
    bool done = render(static_cast<float>(position_ - delay_));
    if (!killed_ && done) finish();
}

void Tween::finish() {
    // A callback may drop the last outside handle; this one keeps the tween alive until the
    // function returns.
    auto keep = shared_from_this();
    complete_ = true;
    call(onComplete_);
    // complete_ is tested again because onComplete may have called restart(), which clears it and
    // must not end in a kill.
    if (autoKill_ && complete_ && !killed_) kill();
}

void Tween::complete() {
    if (killed_ || complete_) return;
    auto keep = shared_from_this();
    position_ = delay_ + endTime();
    render(endTime());
    if (!killed_) finish();
}

void Tween::kill(bool completeFirst) {
    if (killed_) return;
    auto keep = shared_from_this();
    if (completeFirst && !complete_) {
        position_ = delay_ + endTime();
        render(endTime());
        if (killed_) return;
        complete_ = true;
        call(onComplete_);
        if (killed_) return;
    }
    // Set before the hook and onKill run, so a nested kill() returns at once and onKill fires only
    // once.
    killed_ = true;
    playing_ = false;
    killed();
    call(onKill_);
    onComplete_ = nullptr;
    onUpdate_ = nullptr;
    onStepComplete_ = nullptr;
    onKill_ = nullptr;
}

void Tween::releaseCallbacks() {
    onComplete_ = nullptr;
    onUpdate_ = nullptr;
    onStepComplete_ = nullptr;
    onKill_ = nullptr;
}

void Tween::pause() {
    playing_ = false;
}

void Tween::play() {
    if (!killed_) playing_ = true;
}

void Tween::restart() {
    if (killed_) return;
    position_ = 0;
    elapsed_ = 0;
    completedLoops_ = 0;
    complete_ = false;
    playing_ = true;
    // With a delay the old value stays on show until the delay has passed again.
    if (started_ && delay_ <= 0) render(0);
}

bool FieldCodec<LoopType>::read(LoopType& v, const nlohmann::json& j, LoadContext& ctx) {
    static constexpr std::pair<std::string_view, LoopType> names[] = {
        {"Restart", LoopType::Restart},
        {"Yoyo", LoopType::Yoyo},
        {"Incremental", LoopType::Incremental}};
    static constexpr EnumSpelling<LoopType> spelling{.names = names,
                                                     .numbers = EnumNumbers::Whole,
                                                     .expected = "expected a loop type, got ",
                                                     .unknownName = "unknown loop type "};
    return readEnum(v, j, ctx, spelling);
}

}  // namespace engine
