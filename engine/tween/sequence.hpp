#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/tween/tween.hpp"

namespace engine {

class Sequence;
using SequencePtr = std::shared_ptr<Sequence>;

// Tweens and callbacks placed on one timeline. A tween placed here no longer runs by itself;
// it takes its start values when the playhead first reaches it. Endless tweens count one loop.
class Sequence : public Tween {
  public:
    explicit Sequence(Object* target = nullptr);

    SequencePtr append(const TweenPtr& tween);
    // At the same time as the last appended or joined tween.
    SequencePtr join(const TweenPtr& tween);
    SequencePtr insert(float at, const TweenPtr& tween);
    SequencePtr appendInterval(float seconds);
    SequencePtr prependInterval(float seconds);
    SequencePtr appendCallback(std::function<void()> fn);
    SequencePtr insertCallback(float at, std::function<void()> fn);

    void releaseCallbacks() override;

  protected:
    void captureStart() override {}
    void apply(float eased, float linear, int loop) override;
    void killed() override;

  private:
    struct Item {
        float at = 0;
        TweenPtr tween;
        std::function<void()> callback;
        float lastLocal = -1;  // where the tween was last shown; -1: not reached
    };
    SequencePtr self() { return std::static_pointer_cast<Sequence>(shared_from_this()); }
    void place(float at, const TweenPtr& tween);
    // Moves the playhead within the current loop, calling back what it passes going forward.
    void playTo(float t);
    float end_ = 0;
    float lastStart_ = 0;
    float lastTime_ = -1;
    int lastLoop_ = -1;
    std::vector<Item> items_;
};

}  // namespace engine
