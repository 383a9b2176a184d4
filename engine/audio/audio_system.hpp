#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/scene/ref.hpp"
#include "engine/scene/system_registry.hpp"
#include "engine/scene/world.hpp"

struct Mix_Chunk;

namespace engine {

class AudioClip;

// What a source was asked to play; tests read these instead of listening.
struct PlayRecord {
    std::string clip;
    Ref<GameObject> object;
    std::string objectName;
    double time = 0;      // scaled seconds
    double realTime = 0;  // unscaled seconds
    bool oneShot = false;
    bool loop = false;
    float volume = 1;
};

// The sound output. With an audio device it mixes through SDL2_mixer; without one, and in
// headless runs, it stays silent, and sources keep the same timing either way, since they
// count time themselves.
class AudioSystem : public EngineSystem {
  public:
    explicit AudioSystem(World& world);
    ~AudioSystem() override;

    bool mixerOpen() const { return mixer_; }
    // The play requests, oldest first.
    const std::vector<PlayRecord>& log() const { return log_; }
    void clearLog() { log_.clear(); }
    void record(const AudioClip& clip, GameObject* object, bool oneShot, bool loop, float volume);

    // A sound being mixed: a channel and the play that owns it (the channel may be reused).
    struct Voice {
        int channel = -1;
        long id = 0;
    };
    Voice startVoice(const AudioClip& clip, bool loop, float volume);
    void stopVoice(Voice& voice);
    void pauseVoice(const Voice& voice, bool paused);
    void setVoiceVolume(const Voice& voice, float volume);

  private:
    bool owns(const Voice& v) const;
    Mix_Chunk* chunkFor(const AudioClip& clip);

    World& world_;
    bool sdlAudio_ = false;
    bool mixer_ = false;
    std::map<std::string, Mix_Chunk*> chunks_;
    std::vector<long> channelOwner_;
    long nextVoice_ = 1;
    std::vector<PlayRecord> log_;
};

}  // namespace engine
