#pragma once
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <variant>

namespace engine {

class Component;
class Scheduler;

// What a suspended routine waits for.
struct WaitSeconds {
    double seconds;  // scaled; frozen at time scale 0
};
struct WaitRealSeconds {
    double seconds;
};
struct WaitNextFrame {};
struct WaitEndOfFrame {};
struct WaitFixedStep {};
struct WaitUntil {
    std::function<bool()> ready;
};

inline WaitSeconds waitSeconds(double s) { return {s}; }
inline WaitRealSeconds waitRealSeconds(double s) { return {s}; }
inline WaitNextFrame nextFrame() { return {}; }
inline WaitEndOfFrame endOfFrame() { return {}; }
inline WaitFixedStep fixedStep() { return {}; }
inline WaitUntil waitUntil(std::function<bool()> f) { return {std::move(f)}; }

// Shared between the scheduler and the handles given to game code.
struct RoutineState {
    bool running = true;
};

// A routine's handle: says whether it still runs.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<RoutineState> s) : state_(std::move(s)) {}
    bool running() const { return state_ && state_->running; }
    explicit operator bool() const { return running(); }
    const std::shared_ptr<RoutineState>& state() const { return state_; }

private:
    std::shared_ptr<RoutineState> state_;
};

// A C++20 coroutine run by the engine's scheduler; written as `Routine f() { co_await ...; }`.
class Routine {
public:
    struct promise_type {
        struct Pending {
            std::variant<WaitNextFrame, WaitSeconds, WaitRealSeconds, WaitEndOfFrame, WaitFixedStep,
                         WaitUntil>
                wait;
        };
        Pending pending{WaitNextFrame{}};
        Component* owner = nullptr;       // set by the scheduler when started
        Scheduler* scheduler = nullptr;  // the one that runs it

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }

        std::suspend_always await_transform(WaitSeconds w) { return set(w); }
        std::suspend_always await_transform(WaitRealSeconds w) { return set(w); }
        std::suspend_always await_transform(WaitNextFrame w) { return set(w); }
        std::suspend_always await_transform(WaitEndOfFrame w) { return set(w); }
        std::suspend_always await_transform(WaitFixedStep w) { return set(w); }
        std::suspend_always await_transform(WaitUntil w) { return set(std::move(w)); }
        // Waits for anything that says when it is done (a scene load, a web request).
        template <class P>
            requires requires(P p) {
                { p->isDone() } -> std::convertible_to<bool>;
            }
        std::suspend_always await_transform(P p) {
            return set(WaitUntil{[p] { return p->isDone(); }});
        }
        // Starts a nested routine on the same owner and waits until it ends.
        std::suspend_always await_transform(Routine r);

    private:
        template <class W>
        std::suspend_always set(W w) {
            pending.wait = std::move(w);
            return {};
        }
    };

    Routine() = default;
    explicit Routine(std::coroutine_handle<promise_type> h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = nullptr; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = o.h_;
            o.h_ = nullptr;
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (h_) h_.destroy();
    }
    std::coroutine_handle<promise_type> release() {
        auto h = h_;
        h_ = nullptr;
        return h;
    }

private:
    std::coroutine_handle<promise_type> h_;
};

}  // namespace engine
