#pragma once
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/field_codec.hpp"

namespace engine {

enum class AudioRolloffMode { Logarithmic, Linear, Custom };

// Plays a clip on its object. Playback time is counted in scaled seconds: a non-looping clip
// stops counting as playing once its length has passed, whether a device mixes it or not.
class AudioSource : public Component {
  public:
    std::shared_ptr<AudioClip> clip;
    bool loop = false;
    float volume = 1;
    bool playOnAwake = true;
    bool mute = false;
    float minDistance = 1;
    float maxDistance = 500;
    AudioRolloffMode rolloffMode = AudioRolloffMode::Logarithmic;

    // Starts the clip from the beginning (or resumes it after pause()).
    void play();
    // Plays a clip once over whatever plays, leaving `clip` alone.
    void playOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1);
    void stop();
    void pause();
    void unPause();
    bool isPlaying() const;
    bool isPaused() const { return paused_; }
    // Seconds into the current clip.
    float time() const;
    void setVolume(float v);

    void onEnable() override;
    void onDisable() override;

  private:
    AudioSystem* audio() const { return world() ? world()->system<AudioSystem>() : nullptr; }
    struct Shot {
        double endsAt;
        AudioSystem::Voice voice;
    };
    double position() const;
    bool mainPlaying() const;
    float outVolume(float scale = 1) const { return mute ? 0.0f : volume * scale; }

    bool playing_ = false;
    bool paused_ = false;
    double startedAt_ = 0;
    double pausedAt_ = 0;
    std::shared_ptr<AudioClip> playingClip_;
    AudioSystem::Voice voice_;
    std::vector<Shot> shots_;
};

template <>
struct FieldCodec<AudioRolloffMode> {
    static bool read(AudioRolloffMode& v, const nlohmann::json& j, LoadContext& ctx);
    static void remap(AudioRolloffMode&, const RemapTable&) {}
};

}  // namespace engine
