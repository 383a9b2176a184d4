#pragma once
#include <memory>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"
#include "game/core/game_state.hpp"

namespace game {

// The one-shot player of the current scene, made from the stored template "AudioManager".
// It ignores the mute flags.
class AudioManager : public engine::Component {
  public:
    static engine::Ref<AudioManager>& instance(engine::World& w) {
        return GameState::of(w).audioManager;
    }
    engine::Ref<engine::AudioSource> soundSource;
    engine::Ref<engine::AudioSource> musicSource;

    // Plays a clip once on soundSource, over whatever plays, at that source's volume.
    void PlaySound(const std::shared_ptr<engine::AudioClip>& audioClip);
    void SetVolume(float sound, float music);

    // The creation contract callers follow: the registered player, or a new one cloned from
    // the template at the origin; null (logged) when the template is missing.
    static AudioManager* createIfNeeded(engine::World& world);

    void awake() override;
    void onEnable() override;
    void onDestroy() override;
};

}  // namespace game
