#pragma once
#include <vector>

#include "engine/scene/system_registry.hpp"
#include "engine/scene/world.hpp"
#include "engine/tween/tween.hpp"

namespace engine {

// Runs every tween once a frame, after routines (frame step "tweens"), in creation order; tweens
// made during that pass start with the next frame.
class TweenManager : public EngineSystem {
  public:
    explicit TweenManager(World&) {}
    ~TweenManager() override;

    // The manager of the world the target (an object, its transform or a component) lives in;
    // null for no target or one outside a world.
    static TweenManager* of(Object* target);

    void add(const TweenPtr& tween);
    void afterUpdate(float scaledDt, float realDt) override;

    // Kills the tweens whose target is `target` (a transform stands for its object);
    // returns how many.
    int kill(Object* target, bool complete = false);
    void killAll(bool complete = false);
    std::vector<TweenPtr> tweensOf(Object* target) const;
    bool isTweening(Object* target) const;
    // Tweens still alive that run by themselves (not inside a sequence).
    size_t activeCount() const;

  private:
    static Object* normalise(Object* target);
    std::vector<TweenPtr> tweens_;
};

}  // namespace engine
