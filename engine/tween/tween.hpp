#pragma once
#include <functional>
#include <memory>

#include "engine/scene/field_codec.hpp"
#include "engine/scene/object.hpp"
#include "engine/scene/ref.hpp"
#include "engine/tween/ease.hpp"

namespace engine {

enum class LoopType { Restart, Yoyo, Incremental };

class Tween;
using TweenPtr = std::shared_ptr<Tween>;

// A value that changes over time, driven by the TweenManager once a frame in creation order.
// It plays from creation, takes its start values at its first update (after its delay),
// and is killed when it completes (unless told otherwise) or when its target dies.
class Tween : public std::enable_shared_from_this<Tween> {
  public:
    Tween(Object* target, float duration);
    virtual ~Tween() = default;
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    // Settings; each returns the tween so they chain.
    TweenPtr setEase(Ease ease);
    TweenPtr setDelay(float seconds);
    // A count of -1 loops forever.
    TweenPtr setLoops(int count, LoopType type = LoopType::Restart);
    // Real time instead of scaled time: runs on while the time scale is 0.
    TweenPtr setUnscaled(bool on = true);
    // The end value is an offset from the start value.
    TweenPtr setRelative(bool on = true);
    TweenPtr setAutoKill(bool on);
    TweenPtr setTarget(Object* target);
    // Callbacks, each replacing the one set before; called on the main thread from the
    // manager's pass (frame step "tweens") or from complete()/kill(). In one frame the order is
    // onUpdate, onStepComplete, onComplete, onKill. A callback may kill its own tween: the
    // ones after it are then skipped, except onKill.
    //
    // onUpdate: after the value was written, in every frame the tween plays past its delay,
    // the last frame and the jump of complete() / kill(true) included.
    TweenPtr onUpdate(std::function<void()> fn);
    // onStepComplete: once per finished loop (several in one frame when the frame spans
    // several), the last loop included, after that frame's onUpdate.
    TweenPtr onStepComplete(std::function<void()> fn);
    // onComplete: once, when the last loop ends, or on complete() / kill(true); never on a plain
    // kill() or when the target dies. Inside a sequence, each time the sequence plays past the
    // tween's end. With auto-kill (the default) the tween is killed right after it.
    TweenPtr onComplete(std::function<void()> fn);
    // onKill: once, last, when the tween dies for any reason: kill(), auto-kill after
    // completion, or its target (or what it writes to) dying, seen at its next update. All the
    // callbacks are dropped after it. The manager's shutdown drops them without calling any.
    TweenPtr onKill(std::function<void()> fn);

    // Stops the tween for good; with `complete` it first jumps to its end and calls back.
    void kill(bool complete = false);
    // Jumps to the end and calls back (killed afterwards when auto-kill is on).
    void complete();
    void pause();
    void play();
    // Back to the start (delay included) and playing; start values are kept.
    void restart();

    bool isActive() const { return !killed_; }
    bool isPlaying() const { return !killed_ && playing_ && !complete_; }
    bool isComplete() const { return complete_; }
    bool isNested() const { return nested_; }
    float duration() const { return duration_; }
    float delay() const { return delay_; }
    int loops() const { return loops_; }
    LoopType loopType() const { return loopType_; }
    Ease ease() const { return ease_; }
    bool unscaled() const { return unscaled_; }
    bool relative() const { return relative_; }
    // Seconds of the playhead past the delay.
    float elapsed() const { return elapsed_; }
    int completedLoops() const { return completedLoops_; }
    Object* target() const { return target_.get(); }
    // Delay plus every loop; an endless tween counts one loop.
    float fullDuration() const;

    // One frame of the tween's own clock (the manager picks scaled or real time).
    void advance(float dt);
    // Drops every callback, so captured handles are released (shutdown).
    virtual void releaseCallbacks();

  protected:
    // Reads the start values; called once, at the first update after the delay.
    virtual void captureStart() = 0;
    // Shows the tween at an eased fraction of one loop (`linear` is the uneased one).
    virtual void apply(float eased, float linear, int loop) = 0;
    // False once whatever the tween writes to is gone.
    virtual bool subjectAlive() const { return true; }
    virtual void killed() {}
    void setDuration(float d) { duration_ = d < 0 ? 0 : d; }

  private:
    friend class Sequence;
    // Places the playhead `t` seconds past the delay; true when that is the end.
    bool render(float t);
    // Used by a sequence: `local` counts from the tween's place in it, delay included.
    void renderNested(float local);
    void finish();
    float endTime() const;
    template <class F>
    void call(const F& fn) {
        if (fn) {
            auto copy = fn;  // the callback may kill the tween, which drops the original
            copy();
        }
    }

    Ref<Object> target_;
    bool hasTarget_ = false;
    float duration_;
    float delay_ = 0;
    int loops_ = 1;
    LoopType loopType_ = LoopType::Restart;
    Ease ease_ = kDefaultEase;
    bool unscaled_ = false;
    bool relative_ = false;
    bool autoKill_ = true;
    bool nested_ = false;

    bool started_ = false;
    bool playing_ = true;
    bool complete_ = false;
    bool killed_ = false;
    double position_ = 0;  // delay included
    float elapsed_ = 0;
    int completedLoops_ = 0;

    std::function<void()> onComplete_, onUpdate_, onStepComplete_, onKill_;
};

template <>
struct FieldCodec<LoopType> {
    static bool read(LoopType& v, const nlohmann::json& j, LoadContext& ctx);
    static void remap(LoopType&, const RemapTable&) {}
};

}  // namespace engine
