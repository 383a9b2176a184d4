#pragma once
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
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
        std::string pattern = (std::filesystem::temp_directory_path() / "bb-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) {
            std::perror("mkdtemp");
            std::abort();
        }
        root() = pattern;
        // Every engine's default data folder is then dataDir().
        setenv("XDG_DATA_HOME", root().c_str(), 1);
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(root(), ec);
        });
    }

    // Before each input: empty data folder.
    static void beginRun() {
        std::error_code ec;
        std::filesystem::remove_all(dataDir(), ec);
        std::filesystem::create_directories(dataDir(), ec);
    }

    // A log of one input's run: kept, not printed, unless FUZZ_VERBOSE is set.
    static void quiet(engine::DebugLog& log) { log.startCapture(!verbose_); }

    // The stores of one run on the data folder; a new one reads what the last one left, as the
    // next run would. A crash loses nothing worth keeping here, and fsync would cost
    // milliseconds per input.
    static std::unique_ptr<engine::Storage> newStorage(engine::DebugLog& log) {
        auto storage = std::make_unique<engine::Storage>(log, dataDir());
        storage->folder().setSyncWrites(false);
        return storage;
    }

    // Every input's engine writes without fsync, draws the same random numbers and logs quietly.
    static void prepare(engine::Engine& e) {
        quiet(e.world().log());
        e.world().dataFolder().setSyncWrites(false);
        e.world().service<engine::Random>().seed(1);
    }

    static std::string text(const std::uint8_t* data, std::size_t size) {
        return std::string(reinterpret_cast<const char*>(data), size);
    }

    static std::filesystem::path dataDir() { return engine::DataFolder::defaultPath(); }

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
