#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"
#include "engine/time/routine.hpp"
#include "game/core/game_state.hpp"

namespace game {

// The boot object "music": kept for the whole run, it loads the main menu, sizes the camera
// and hosts every sound the sound manager plays, one new clip at a time.
class musicScript : public engine::Component {
  public:
    static bool& loaded(engine::World& w) { return GameState::of(w).musicLoaded; }
    // Non-looping sources added by PlayAudioClip, oldest first.
    std::vector<engine::Ref<engine::AudioSource>> asgroups;
    // The one-clip gate: while set, every request is refused.
    bool isPlayfx = false;

    // Plays a clip on this object; absent when there is no clip or the gate is closed.
    engine::AudioSource* PlayAudioClip(const std::shared_ptr<engine::AudioClip>& clip, bool isloop);
    // Opens the gate after `seconds` of scaled time.
    engine::Routine releaseGate(float seconds);
    engine::Routine loadNext();
    engine::Routine recycle();

    // The orthographic size for a screen: 2.3 below the 1030 / 768 ratio, else 2.0; the ratio
    // is taken in single precision, so exactly 1030 x 768 is not below. Nothing for a screen
    // without height.
    static std::optional<float> cameraSizeFor(int width, int height);

    void start() override;
};

}  // namespace game
