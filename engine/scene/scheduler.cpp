/*
 * Advances coroutines, timed calls and delayed destroys against one clock. Starting a routine runs
 * it at once up to its first wait; the frame, end-of-frame and fixed-step passes resume it when
 * that wait is met, comparing with the frame, step and phase stamped at its suspension. Callbacks
 * may start, stop or cancel things in the middle of a pass, so passes go by index up to the size
 * at their start, and ended items are marked first and removed after the walk.
 */
#include "engine/scene/scheduler.hpp"

#include <algorithm>

#include "engine/core/debug_log.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/time/time.hpp"

namespace engine {

// A routine awaiting another starts it on its own scheduler and waits until it ends.
std::suspend_always Routine::promise_type::await_transform(Routine r) {
    // The child has already run to its first wait when start returns. The awaiter's own wait is
    // tested from the next frame on, so even a child that ends at once holds it until then.
    RoutineHandle h;
    if (owner && scheduler) h = scheduler->start(owner, std::move(r));
    pending.wait = WaitUntil{[h] { return !h.running(); }};
    return {};
}
namespace {
// Slack in seconds, so that rounding in summed frame times does not push a due item back by a
// frame.
constexpr double kEpsilon = 1e-6;
}

// Held by pointer so that a reference stays valid while routines_ grows. A null h marks the
// routine as ended, though the entry stays listed until a sweep.
struct Scheduler::Entry {
    std::coroutine_handle<Routine::promise_type> h;
    Ref<Component> owner;
    std::shared_ptr<RoutineState> state = std::make_shared<RoutineState>();
    long suspendFrame = 0;
    long suspendFixedStep = 0;
    Phase suspendPhase = Phase::Frame;
    double target = 0;
    bool running = false;
    bool kill = false;
};

Scheduler::Scheduler(const Clock& clock, DebugLog& log, std::function<void(Object*)> destroy)
    : clock_(clock), log_(log), destroy_(std::move(destroy)) {}
Scheduler::~Scheduler() {
    clear();
}

void Scheduler::clear() {
    for (auto& e : routines_)
        if (e->h && !e->running) finish(*e);
    routines_.clear();
    spare_.clear();
    invokes_.clear();
    destroys_.clear();
}

RoutineHandle Scheduler::start(Component* owner, Routine routine) {
    auto h = routine.release();
    if (!h) return {};
    if (!owner || !owner->isAlive() || !owner->gameObject() ||
        !owner->gameObject()->activeInHierarchy()) {
        log_.warning(
            "Coroutine couldn't be started because the game object '" +
            (owner && owner->gameObject() ? owner->gameObject()->name() : std::string("?")) +
            "' is inactive!");
        h.destroy();
        return {};
    }
    // Set before the first resume, because awaiting another routine in that first stretch reads
    // both.
    h.promise().owner = owner;
    h.promise().scheduler = this;
    routines_.push_back(freshEntry());
    Entry& e = *routines_.back();
    e.h = h;
    e.owner = owner;
    RoutineHandle handle(e.state);
    resume(e);
    return handle;
}

// An entry of a finished routine when there is one, so that starting a routine costs only its
// own frame. Its state is taken again when no handle holds it; a held one keeps saying "ended".
std::unique_ptr<Scheduler::Entry> Scheduler::freshEntry() {
    if (spare_.empty()) return std::make_unique<Entry>();
    std::unique_ptr<Entry> e = std::move(spare_.back());
    spare_.pop_back();
    if (e->state.use_count() == 1)
        e->state->running = true;
    else
        e->state = std::make_shared<RoutineState>();
    e->h = nullptr;
    e->owner.reset();
    e->suspendFrame = 0;
    e->suspendFixedStep = 0;
    e->suspendPhase = Phase::Frame;
    e->target = 0;
    e->running = false;
    e->kill = false;
    return e;
}

// Handles see the end at once. A coroutine cannot be destroyed while it executes, so one that
// stops itself is flagged, and resume destroys it when it next suspends.
void Scheduler::finish(Entry& e) {
    e.state->running = false;
    if (e.running) {
        e.kill = true;
        return;
    }
    if (e.h) {
        auto h = e.h;
        // Cleared before the destroy: destructors of the routine's locals may call back into the
        // scheduler and must find it ended.
        e.h = nullptr;
        h.destroy();
    }
}

void Scheduler::resume(Entry& e) {
    ++depth_;
    e.running = true;
    e.h.resume();
    e.running = false;
    --depth_;
    if (e.h.done() || e.kill) {
        finish(e);
        return;
    }
    const Clock& c = clock_;
    // Waits count from the suspension: at scaledTime 10, a wait of 2 seconds sets the target to
    // 12.
    e.suspendFrame = c.frame;
    e.suspendFixedStep = fixedSteps_;
    e.suspendPhase = phase_;
    auto& w = e.h.promise().pending.wait;
    if (auto* s = std::get_if<WaitSeconds>(&w))
        e.target = c.scaledTime + s->seconds;
    else if (auto* r = std::get_if<WaitRealSeconds>(&w))
        e.target = c.unscaledTime + r->seconds;
}

void Scheduler::stop(const RoutineHandle& handle) {
    if (!handle.state()) return;
    for (auto& e : routines_)
        if (e->state == handle.state() && e->h) finish(*e);
}

void Scheduler::stopAll(const Component* owner) {
    for (auto& e : routines_)
        if (e->h && e->owner.get() == owner) finish(*e);
}

void Scheduler::purge() {
    for (auto& e : routines_) {
        if (!e->h) continue;
        Component* o = e->owner.get();
        if (!o || !o->gameObject()->activeInHierarchy()) finish(*e);
    }
}

void Scheduler::run(Phase phase) {
    Phase saved = phase_;
    phase_ = phase;
    const Clock& c = clock_;
    size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        Entry& e = *routines_[i];
        if (!e.h || e.running) continue;
        Component* o = e.owner.get();
        if (!o || !o->gameObject()->activeInHierarchy()) {
            finish(e);
            continue;
        }
        auto& w = e.h.promise().pending.wait;
        // In the frame phase, a routine suspended in frame 7 can resume from frame 8 on, so a wait
        // of 0 seconds still takes one frame.
        bool later = c.frame > e.suspendFrame;
        bool ready = false;
        switch (phase) {
            case Phase::Frame:
                if (std::holds_alternative<WaitNextFrame>(w))
                    ready = later;
                else if (std::holds_alternative<WaitSeconds>(w))
                    ready = later && c.scaledTime + kEpsilon >= e.target;
                else if (std::holds_alternative<WaitRealSeconds>(w))
                    ready = later && c.unscaledTime + kEpsilon >= e.target;
                else if (auto* u = std::get_if<WaitUntil>(&w))
                    ready = later && (!u->ready || u->ready());
                break;
            case Phase::EndOfFrame:
                // A wait begun in frame 7 before this pass ends in frame 7; one begun inside the
                // pass holds until frame 8.
                ready = std::holds_alternative<WaitEndOfFrame>(w) &&
                        (later || e.suspendPhase != Phase::EndOfFrame);
                break;
            case Phase::FixedStep:
                ready =
                    std::holds_alternative<WaitFixedStep>(w) && fixedSteps_ > e.suspendFixedStep;
                break;
        }
        if (ready) resume(e);
    }
    phase_ = saved;
    // A pass nested inside a routine must not compact the list, since the outer pass is still
    // indexing it.
    if (depth_ == 0) {
        // Finished entries go to the spares; the rest keep their order.
        size_t kept = 0;
        for (size_t i = 0; i < routines_.size(); ++i)
            if (routines_[i]->h || routines_[i]->running)
                std::swap(routines_[kept++], routines_[i]);
        for (size_t i = kept; i < routines_.size(); ++i) spare_.push_back(std::move(routines_[i]));
        routines_.resize(kept);
    }
}

void Scheduler::runRoutines() {
    run(Phase::Frame);
}
void Scheduler::runEndOfFrame() {
    run(Phase::EndOfFrame);
}
void Scheduler::runFixedStep() {
    // Counted before the pass: a wait stamped at step 4 is met at step 5, and one begun during
    // that pass is stamped 5 and waits for step 6, even within the same frame.
    ++fixedSteps_;
    run(Phase::FixedStep);
}

void Scheduler::addInvoke(Component* owner, std::function<void()> fn, const std::string& name,
                          double delay, double period) {
    invokes_.push_back({Ref<Component>(owner), std::move(fn), name,
                        clock_.scaledTime + std::max(0.0, delay), period});
}

// A null name cancels all of the owner's calls. They are marked, not erased, because runInvokes
// may be walking the list.
void Scheduler::cancelInvokes(const Component* owner, const std::string* name) {
    for (auto& i : invokes_)
        if (i.owner.get() == owner && (!name || i.name == *name)) i.cancelled = true;
}

bool Scheduler::isInvoking(const Component* owner, const std::string& name) const {
    for (auto& i : invokes_)
        if (!i.cancelled && i.owner.get() == owner && (name.empty() || i.name == name)) return true;
    return false;
}

void Scheduler::runInvokes() {
    size_t n = invokes_.size();
    for (size_t i = 0; i < n; ++i) {
        if (invokes_[i].cancelled || !invokes_[i].owner) {
            invokes_[i].cancelled = true;
            continue;
        }
        if (clock_.scaledTime + kEpsilon < invokes_[i].due) continue;
        // Held outside the list while it runs (invokes it adds may move the list), and put
        // back after rather than copied: a repeating invoke then costs no allocation.
        std::function<void()> fn = std::move(invokes_[i].fn);
        // A one-shot is marked before its call, so it no longer counts in isInvoking while it
        // runs. A repeating one moves on from its due time, not from now: due at 1.0 with period
        // 0.5 and run at 1.02, it is next due at 1.5. The 1e-3 floor keeps a zero period moving
        // forward.
        if (invokes_[i].period < 0)
            invokes_[i].cancelled = true;
        else
            invokes_[i].due += std::max(invokes_[i].period, 1e-3);
        fn();
        // The call may have cleared the list or cancelled this entry, and then it is not put back.
        if (i < invokes_.size() && !invokes_[i].cancelled) invokes_[i].fn = std::move(fn);
    }
    invokes_.erase(std::remove_if(invokes_.begin(), invokes_.end(),
                                  [](const Invoke& i) { return i.cancelled; }),
                   invokes_.end());
}

void Scheduler::destroyLater(Object* target, double delay) {
    if (!target) return;
    // The shared token outlives the target, so its death can be seen without touching the pointer.
    destroys_.push_back({target->lifeToken(), target, clock_.scaledTime + delay});
}

void Scheduler::runDelayedDestroys() {
    size_t n = destroys_.size();
    std::vector<Object*> due;
    for (size_t i = 0; i < n; ++i) {
        auto& d = destroys_[i];
        if (!d.token->alive) {
            d.target = nullptr;
            continue;
        }
        if (clock_.scaledTime + kEpsilon >= d.due) {
            due.push_back(d.target);
            d.target = nullptr;
        }
    }
    destroys_.erase(std::remove_if(destroys_.begin(), destroys_.end(),
                                   [](const DelayedDestroy& d) { return !d.target; }),
                    destroys_.end());
    // Done once the list is settled, since destroying an object may queue further delayed
    // destroys.
    for (Object* o : due)
        if (destroy_) destroy_(o);
}

}  // namespace engine
