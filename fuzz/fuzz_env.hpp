#pragma once
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "engine/core/debug_log.hpp"
#include "engine/engine.hpp"
#include "engine/platform/random.hpp"
#include "engine/storage/data_folder.hpp"
#include "engine/storage/storage.hpp"
#include "game/game_registration.hpp"

// What every fuzz target shares: a private data folder (the player's own progress is never
// touched), a quiet log (FUZZ_VERBOSE=1 prints it, to see why an input was refused), no sound
// device, and a fresh start for every input, so one input cannot change how the next one behaves.
class FuzzEnv {
  public:
    static void init() {
        game::registerGame();
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        // Opening and closing even the dummy sound device takes ~100 ms per engine, which would
        // leave the fuzzer at a dozen inputs a second; without a device sound stays silent and
        // the rest runs the same. FUZZ_AUDIO=1 keeps the dummy device.
        const char* audio = getenv("FUZZ_AUDIO");
        setenv("SDL_AUDIODRIVER", audio && *audio && *audio != '0' ? "dummy" : "none", 0);
        const char* verbose = getenv("FUZZ_VERBOSE");
        verbose_ = verbose && *verbose && *verbose != '0';
        engine::DebugLog::startCapture(!verbose_);
        std::string pattern = (std::filesystem::temp_directory_path() / "bb-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) {
            std::perror("mkdtemp");
            std::abort();
        }
        root() = pattern;
        engine::DataFolder::set(dataDir());
        // A crash loses nothing worth keeping here; fsync would cost milliseconds per input.
        engine::DataFolder::setSyncWrites(false);
        // Only the folder: the stores' own statics may already be gone at exit.
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(root(), ec);
        });
    }

    // Before each input: empty data folder, stores forgotten, log cleared.
    static void beginRun() {
        engine::Storage::resetAll();
        std::error_code ec;
        std::filesystem::remove_all(dataDir(), ec);
        std::filesystem::create_directories(dataDir(), ec);
        engine::DataFolder::set(dataDir());
        engine::DebugLog::clearCaptured();
    }

    // Every input's engine draws the same random numbers.
    static void seed(engine::Engine& e) { e.world().service<engine::Random>().seed(1); }

    static std::string text(const std::uint8_t* data, std::size_t size) {
        return std::string(reinterpret_cast<const char*>(data), size);
    }

    static std::filesystem::path dataDir() { return root() / "data"; }

    // A broken promise of the code under test: say what, then stop so the fuzzer keeps the input.
    static void require(bool ok, const std::string& what) {
        if (ok) return;
        std::fprintf(stderr, "fuzz check failed: %s\n", what.c_str());
        std::abort();
    }

    static bool verbose() { return verbose_; }

  private:
    static std::filesystem::path& root() {
        static std::filesystem::path folder;
        return folder;
    }
    static inline bool verbose_ = false;
};
