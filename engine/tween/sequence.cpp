/*
 * Plays tweens and callbacks on one shared timeline. The building calls place items at start times
 * and keep the sequence's duration equal to end_. On each update apply() closes a loop that has
 * just ended and passes the current time to playTo(), which renders each started part at its local
 * time and fires the callbacks passed on the way. lastTime_ and each item's lastLocal remember
 * what was shown, so playTo() can rewind parts and skip unchanged ones.
 */
#include "engine/tween/sequence.hpp"

#include <algorithm>

namespace engine {

Sequence::Sequence(Object* target) : Tween(target, 0) {
    // Timeline time should pass evenly; the parts have their own easing.
    ease_ = Ease::Linear;
}

void Sequence::place(float at, const TweenPtr& tween) {
    if (!tween || tween.get() == this) return;
    if (at < 0) at = 0;
    tween->nested_ = true;
    Item it;
    it.at = at;
    it.tween = tween;
    items_.push_back(std::move(it));
    // join() starts its tween here, beside the one placed last; callbacks and appended intervals
    // don't move it.
    lastStart_ = at;
    // The length is read now, so lengthening the tween after placing it doesn't move end_.
    end_ = std::max(end_, at + tween->fullDuration());
    setDuration(end_);
}

SequencePtr Sequence::append(const TweenPtr& tween) {
    place(end_, tween);
    return self();
}

SequencePtr Sequence::join(const TweenPtr& tween) {
    place(lastStart_, tween);
    return self();
}

SequencePtr Sequence::insert(float at, const TweenPtr& tween) {
    place(at, tween);
    return self();
}

SequencePtr Sequence::appendInterval(float seconds) {
    end_ += std::max(0.0f, seconds);
    setDuration(end_);
    return self();
}

// Shifts everything already placed: a one-second tween at 0 after a 0.5 interval starts at 0.5 and
// ends at 1.5.
SequencePtr Sequence::prependInterval(float seconds) {
    float s = std::max(0.0f, seconds);
    for (Item& it : items_) it.at += s;
    end_ += s;
    lastStart_ += s;
    setDuration(end_);
    return self();
}

SequencePtr Sequence::appendCallback(std::function<void()> fn) {
    return insertCallback(end_, std::move(fn));
}

SequencePtr Sequence::insertCallback(float at, std::function<void()> fn) {
    Item it;
    it.at = std::max(0.0f, at);
    it.callback = std::move(fn);
    end_ = std::max(end_, it.at);
    items_.push_back(std::move(it));
    setDuration(end_);
    return self();
}

void Sequence::apply(float eased, float, int loop) {
    // A callback may drop the last outside reference to this sequence while it is still playing.
    auto keep = shared_from_this();
    const bool yoyo = loopType() == LoopType::Yoyo;
    if (lastLoop_ >= 0 && loop != lastLoop_) {
        // Finish the leg that just ended, so its parts reach their ends and call back.
        bool wasBackward = yoyo && lastLoop_ % 2 == 1;
        // Updates rarely land on the exact end: if the last one showed 1.9 of 2 seconds, this
        // plays the remaining 0.1. A backward yoyo leg ends at 0 instead.
        playTo(wasBackward ? 0 : duration());
        if (!isActive()) return;
        if (!yoyo) {
            // A restarted loop jumps back to the start: rewind what was shown, latest first.
            for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
                if (it->tween && it->lastLocal > 0) it->tween->renderNested(0);
                it->lastLocal = -1;
            }
            // Below zero, so that a callback placed at 0 fires again in the new loop.
            lastTime_ = -1;
        }
    }
    lastLoop_ = loop;
    playTo(eased * duration());
}

void Sequence::playTo(float t) {
    const float prev = lastTime_;
    // Moving backwards, parts that start after t return to their beginnings, latest first, so
    // where two changed the same value the earlier one's start wins.
    if (t < prev) {
        for (auto it = items_.rbegin(); it != items_.rend(); ++it)
            if (it->tween && it->at > t) {
                if (it->lastLocal > 0) it->tween->renderNested(0);
                it->lastLocal = -1;
            }
    }
    lastTime_ = t;
    // Callbacks may add items: walk by index over the ones present now.
    const size_t n = items_.size();
    for (size_t i = 0; i < n && isActive(); ++i) {
        if (items_[i].callback) {
            // The interval is open at prev, so a callback fires once per forward pass and not when
            // time moves back.
            if (prev < items_[i].at && items_[i].at <= t) {
                // Copied, because the call may add items and reallocate items_, or release the
                // stored callback.
                auto fn = items_[i].callback;
                fn();
            }
            continue;
        }
        TweenPtr tw = items_[i].tween;
        float local = t - items_[i].at;
        if (local < 0) continue;
        // A part already over is held at its end, and the check below then keeps it from being
        // rendered again each update.
        local = std::min(local, tw->fullDuration());
        if (local == items_[i].lastLocal) continue;
        items_[i].lastLocal = local;
        tw->renderNested(local);
    }
}

void Sequence::killed() {
    for (Item& it : items_)
        if (it.tween) it.tween->kill();
}

// Drops the callbacks of the whole tree, which also frees what they captured, including any
// reference back to the sequence.
void Sequence::releaseCallbacks() {
    Tween::releaseCallbacks();
    for (Item& it : items_) {
        it.callback = nullptr;
        if (it.tween) it.tween->releaseCallbacks();
    }
}

}  // namespace engine
