/*
 * Turns a clip path into a sound object that knows its name, file and length in seconds. A load
 * resolves the path to a file, compares its write time and size with the world's cache entry, and
 * only on a mismatch opens the sound to measure it. No samples are kept.
 */
#include "engine/audio/audio_clip.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <filesystem>

#include "engine/core/debug_log.hpp"
#include "engine/scene/asset_cache.hpp"
#include "engine/scene/world.hpp"

namespace engine {
namespace {
namespace fs = std::filesystem;

struct CacheEntry {
    fs::file_time_type stamp;
    std::uintmax_t size;
    std::shared_ptr<AudioClip> clip;
};

// The file a clip path names, or "" when there is none.
std::string resolve(const std::string& contentDir, const std::string& path) {
    std::string p = path;
    std::replace(p.begin(), p.end(), '\\', '/');
    std::error_code ec;
    fs::path base(p);
    if (!base.is_absolute()) base = fs::path(contentDir) / base;
    if (base.has_extension() && fs::is_regular_file(base, ec)) return base.string();
    for (const char* ext : {".wav", ".ogg"}) {
        fs::path f = base;
        // Appends instead of replacing, so "hit.v2" is tried as "hit.v2.wav", then "hit.v2.ogg";
        // with both on disk the .wav wins.
        f += ext;
        if (fs::is_regular_file(f, ec)) return f.string();
    }
    return {};
}

// Seconds of sound in a WAV file, from its format and data size; negative when unreadable.
double wavLength(const std::string& file) {
    SDL_AudioSpec spec;
    Uint8* buf = nullptr;
    Uint32 len = 0;
    if (!SDL_LoadWAV(file.c_str(), &spec, &buf, &len)) return -1;
    // Only the byte count and the format are needed, so the decoded samples go at once.
    SDL_FreeWAV(buf);
    int frameBytes = (SDL_AUDIO_BITSIZE(spec.format) / 8) * spec.channels;
    if (frameBytes <= 0 || spec.freq <= 0) return -1;
    // Whole frames over frames per second: 176400 bytes of 16-bit stereo are 4 bytes a frame,
    // 44100 frames, 1 second at 44100 Hz.
    return static_cast<double>(len / static_cast<Uint32>(frameBytes)) / spec.freq;
}

double oggLength(const std::string& file) {
    Mix_Music* m = Mix_LoadMUS(file.c_str());
    if (!m) return -1;
    double d = Mix_MusicDuration(m);
    Mix_FreeMusic(m);
    return d;
}
}  // namespace

AudioClip::AudioClip(std::string name, float length, std::string file)
    : name_(std::move(name)), length_(length < 0 ? 0 : length), file_(std::move(file)) {}

std::shared_ptr<AudioClip> AudioClip::make(const std::string& name, float length) {
    return std::make_shared<AudioClip>(name, length);
}

void AudioClip::clearCache(World& world) {
    world.service<AssetCache<CacheEntry>>().clear();
}

std::shared_ptr<AudioClip> AudioClip::load(World& world, const std::string& path) {
    auto& cache = world.service<AssetCache<CacheEntry>>();
    std::string file = resolve(world.contentDir(), path);
    if (file.empty()) {
        world.log().warning("sound clip not found: " + path);
        return nullptr;
    }
    std::error_code ec;
    auto stamp = fs::last_write_time(file, ec);
    auto size = fs::file_size(file, ec);
    // The key is the resolved file, so different spellings of one path share a clip. Clips handed
    // out before a file changed live on with their holders.
    if (CacheEntry* hit = cache.find(file); hit && hit->stamp == stamp && hit->size == size)
        return hit->clip;

    bool ogg = fs::path(file).extension() == ".ogg";
    double seconds = ogg ? oggLength(file) : wavLength(file);
    if (seconds < 0) {
        world.log().warning("sound clip unreadable: " + file + " (" + SDL_GetError() + ")");
        // Drops the entry of an earlier, readable state of the file; failures are not cached, so
        // the next load tries again.
        cache.erase(file);
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>(fs::path(file).stem().string(),
                                            static_cast<float>(seconds), file);
    cache.put(file, CacheEntry{stamp, size, clip});
    return clip;
}

}  // namespace engine
