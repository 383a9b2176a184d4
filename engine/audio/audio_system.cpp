/*
 * Plays clips on a fixed set of mixer channels and keeps a list of play requests that is filled
 * whether or not a device opened. Starting a voice loads the clip through a cache, takes a free
 * channel and stamps it with a fresh id. Stop, pause and volume calls act only while that stamp
 * still matches, so a stale handle does nothing. If the audio device or the mixer fails to open,
 * voices come back empty.
 */
#include "engine/audio/audio_system.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdlib>

#include "engine/audio/audio_clip.hpp"
#include "engine/core/debug_log.hpp"

namespace engine {
namespace {
constexpr int kChannels = 64;
constexpr size_t kLogLimit = 100000;

int mixVolume(float v) {
    // 0.5 gives 64 of SDL_mixer's 128; anything outside 0 to 1 is clamped first.
    return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME);
}
}  // namespace

ENGINE_SYSTEM(AudioSystem, SystemOrder::Audio);

AudioSystem::AudioSystem(World& world) : world_(world) {
    // Nobody hears a headless run: the silent backend keeps time without a mixer thread,
    // which only costs start-up and a join at exit.
    if (world.headless()) return;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        world_.log().log(std::string("no audio device, sound stays silent: ") + SDL_GetError());
        return;
    }
    sdlAudio_ = true;
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        world_.log().log(std::string("no audio device, sound stays silent: ") + Mix_GetError());
        return;
    }
    mixer_ = true;
    Mix_AllocateChannels(kChannels);
    // Id 0 marks a channel with no owner; real ids start at 1.
    channelOwner_.assign(kChannels, 0);
}

AudioSystem::~AudioSystem() {
    if (mixer_) {
        // Channels stop before their chunks are freed, and chunks go before the mixer closes.
        Mix_HaltChannel(-1);
        for (auto& [_, chunk] : chunks_)
            if (chunk) Mix_FreeChunk(chunk);
        chunks_.clear();
        Mix_CloseAudio();
    }
    // Tracked apart from the mixer, which can fail to open after SDL audio has started.
    if (sdlAudio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioSystem::record(const AudioClip& clip, GameObject* object, bool oneShot, bool loop,
                         float volume) {
    // At 100000 records the oldest 50000 go at once, so the costly shift to the front is rare.
    if (log_.size() >= kLogLimit) log_.erase(log_.begin(), log_.begin() + kLogLimit / 2);
    PlayRecord r;
    r.clip = clip.name();
    r.object = object;
    // Copied, so the record keeps the name after the object is gone.
    r.objectName = object ? object->name() : std::string();
    r.time = world_.clock().scaledTime;
    r.realTime = world_.clock().unscaledTime;
    r.oneShot = oneShot;
    r.loop = loop;
    r.volume = volume;
    log_.push_back(std::move(r));
}

Mix_Chunk* AudioSystem::chunkFor(const AudioClip& clip) {
    if (clip.file().empty()) return nullptr;
    auto it = chunks_.find(clip.file());
    if (it != chunks_.end()) return it->second;
    Mix_Chunk* chunk = Mix_LoadWAV(clip.file().c_str());
    if (!chunk) world_.log().warning("cannot decode " + clip.file() + ": " + Mix_GetError());
    chunks_[clip.file()] = chunk;  // a failure is remembered too: it will not decode later
    return chunk;
}

AudioSystem::Voice AudioSystem::startVoice(const AudioClip& clip, bool loop, float volume) {
    Voice v;
    if (!mixer_) return v;
    Mix_Chunk* chunk = chunkFor(clip);
    if (!chunk) return v;
    int ch = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (ch < 0 || ch >= kChannels) return v;  // every channel busy: this one stays silent
    // A channel keeps the volume of its previous sound, so each play sets its own.
    Mix_Volume(ch, mixVolume(volume));
    v.channel = ch;
    v.id = nextVoice_++;
    channelOwner_[ch] = v.id;
    return v;
}

bool AudioSystem::owns(const Voice& v) const {
    // If play 7 ended on channel 3 and play 9 took it over, the handle with id 7 no longer
    // matches.
    return mixer_ && v.channel >= 0 && v.channel < kChannels && channelOwner_[v.channel] == v.id;
}

void AudioSystem::stopVoice(Voice& v) {
    if (owns(v)) {
        Mix_HaltChannel(v.channel);
        channelOwner_[v.channel] = 0;
    }
    v = Voice{};
}

void AudioSystem::pauseVoice(const Voice& v, bool paused) {
    if (!owns(v)) return;
    if (paused)
        Mix_Pause(v.channel);
    else
        Mix_Resume(v.channel);
}

void AudioSystem::setVoiceVolume(const Voice& v, float volume) {
    if (owns(v)) Mix_Volume(v.channel, mixVolume(volume));
}

}  // namespace engine
