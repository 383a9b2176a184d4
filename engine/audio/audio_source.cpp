/*
 * Plays one main clip plus overlapping one-shots, keeping time by the world clock instead of
 * asking the device. What is playing follows from start and end times, so it works the same with
 * no audio system; when there is one, voices are started, paused and stopped alongside.
 */
#include "engine/audio/audio_source.hpp"

#include <cmath>

#include "engine/scene/component_registry.hpp"
#include "engine/scene/enum_codec.hpp"
#include "engine/scene/world.hpp"
#include "engine/time/time.hpp"

namespace engine {

ENGINE_COMPONENT(AudioSource) {
    type.field("clip", &AudioSource::clip)
        .field("loop", &AudioSource::loop)
        .field("volume", &AudioSource::volume)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .field("mute", &AudioSource::mute)
        .field("minDistance", &AudioSource::minDistance)
        .field("maxDistance", &AudioSource::maxDistance)
        .field("rolloffMode", &AudioSource::rolloffMode)
        .op("play", &AudioSource::play)
        .op("stop", &AudioSource::stop)
        .op("pause", &AudioSource::pause)
        .op("unPause", &AudioSource::unPause);
}

bool FieldCodec<AudioRolloffMode>::read(AudioRolloffMode& v, const nlohmann::json& j,
                                        LoadContext& ctx) {
    static constexpr std::pair<std::string_view, AudioRolloffMode> names[] = {
        {"Logarithmic", AudioRolloffMode::Logarithmic},
        {"Linear", AudioRolloffMode::Linear},
        {"Custom", AudioRolloffMode::Custom}};
    static constexpr EnumSpelling<AudioRolloffMode> spelling{
        .names = names,
        .numbers = EnumNumbers::Whole,
        .expected = "expected a roll-off mode, got ",
        .unknownName = "unknown roll-off mode "};
    return readEnum(v, j, ctx, spelling);
}

double AudioSource::position() const {
    return paused_ ? pausedAt_ : world()->time().time() - startedAt_;
}

// Nothing clears playing_ when a clip runs out; this comparison is what ends a non-looping clip.
bool AudioSource::mainPlaying() const {
    if (!playing_ || paused_ || !playingClip_) return false;
    return loop || position() < playingClip_->length();
}

bool AudioSource::isPlaying() const {
    if (paused_) return false;
    if (mainPlaying()) return true;
    double now = world()->time().time();
    for (const Shot& s : shots_)
        if (now < s.endsAt) return true;
    return false;
}

float AudioSource::time() const {
    if (!playing_ || !playingClip_) return 0;
    double p = position();
    double len = playingClip_->length();
    // A zero length would make fmod below return NaN.
    if (len <= 0) return 0;
    // Wraps a loop: 5 seconds into a 2 second clip gives 1. Without looping, the time stays at the
    // clip's length after its end.
    if (loop) return static_cast<float>(std::fmod(p, len));
    return static_cast<float>(std::min(p, len));
}

void AudioSource::play() {
    AudioSystem* sys = audio();
    // Resumes only if `clip` is still the one that was paused; a different clip starts from zero.
    // One-shots are left running either way.
    if (paused_ && playingClip_ && playingClip_ == clip) {
        unPause();
        return;
    }
    if (sys) sys->stopVoice(voice_);
    playing_ = false;
    paused_ = false;
    if (!clip) return;
    playing_ = true;
    // Kept apart from `clip`, so assigning a new clip does not alter the timing of the one under
    // way.
    playingClip_ = clip;
    startedAt_ = world()->time().time();
    if (sys) {
        voice_ = sys->startVoice(*clip, loop, outVolume());
        sys->record(*clip, gameObject(), false, loop, volume);
    }
}

void AudioSource::playOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
    if (!oneShot) return;
    double now = world()->time().time();
    // Finished shots are dropped only here and in stop(), which keeps the list from growing with
    // each call.
    std::erase_if(shots_, [now](const Shot& s) { return now >= s.endsAt; });
    Shot s{now + oneShot->length(), {}};
    if (AudioSystem* sys = audio()) {
        s.voice = sys->startVoice(*oneShot, false, outVolume(volumeScale));
        // The record gets the volume before muting, while the voice gets 0 when muted.
        sys->record(*oneShot, gameObject(), true, false, volume * volumeScale);
    }
    shots_.push_back(s);
}

void AudioSource::stop() {
    if (AudioSystem* sys = audio()) {
        sys->stopVoice(voice_);
        for (Shot& s : shots_) sys->stopVoice(s.voice);
    }
    shots_.clear();
    playing_ = false;
    paused_ = false;
}

void AudioSource::pause() {
    if (!playing_ || paused_) return;
    pausedAt_ = world()->time().time() - startedAt_;
    paused_ = true;
    if (AudioSystem* sys = audio()) sys->pauseVoice(voice_, true);
}

void AudioSource::unPause() {
    if (!paused_) return;
    paused_ = false;
    // Moves the start so the pause does not count: started at 10, paused at 13, resumed at 20
    // gives a start of 17, again 3 seconds in.
    startedAt_ = world()->time().time() - pausedAt_;
    if (AudioSystem* sys = audio()) sys->pauseVoice(voice_, false);
}

void AudioSource::setVolume(float v) {
    volume = v;
    // Reaches the main voice only; one-shots already running keep the volume they started with.
    if (AudioSystem* sys = audio()) sys->setVoiceVolume(voice_, outVolume());
}

void AudioSource::onEnable() {
    if (playOnAwake && clip) play();
}

void AudioSource::onDisable() {
    // Also clears a pause, so enabling again with playOnAwake starts the clip from the beginning.
    stop();
}

}  // namespace engine
