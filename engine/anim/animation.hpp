#pragma once
#include <string>
#include <vector>

#include "engine/anim/animation_clip.hpp"
#include "engine/anim/animation_state.hpp"
#include "engine/scene/component.hpp"

namespace engine {

// Plays named clips on its object in scaled time, firing their events and applying their
// curves. A state can also be stepped by hand: set its time, enable it, sample, disable it.
class Animation : public Component {
  public:
    std::vector<AnimationClip> clips;
    std::string clip;  // the default clip's name
    bool playAutomatically = true;

    // Stops the other clips and plays this one (the default clip for ""); a clip already
    // playing goes on from where it is. False, with a log line, for an unknown name.
    bool play(const std::string& name = "");
    void stop();
    void stop(const std::string& name);
    bool isPlaying() const;
    bool isPlaying(const std::string& name) const;
    // The state of a clip, or null.
    AnimationState* state(const std::string& name);
    const AnimationClip* getClip(const std::string& name) const;
    // Seconds; 0 for an unknown clip.
    float clipLength(const std::string& name) const;
    void addClip(const AnimationClip& c);
    // Shows every enabled state at its current time (no events).
    void sample();

    void onEnable() override;
    void update() override;

  private:
    void syncStates();
    AnimationState* findState(const std::string& name);
    const AnimationState* findState(const std::string& name) const;
    void applyCurves(const AnimationClip& c, float t);
    // Events in (from, to], or [from, to] when `inclusive`; false once this component died.
    bool fire(const AnimationClip& c, float from, float to, bool inclusive);

    std::vector<AnimationState> states_;
};

}  // namespace engine
