#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/debug_log.hpp"
#include "engine/engine.hpp"
#include "engine/storage/data_folder.hpp"
#include "engine/storage/storage.hpp"
#include "game/audio/audio_manager.hpp"
#include "game/audio/game_manager.hpp"
#include "game/audio/music_script.hpp"
#include "game/core/game_data.hpp"
#include "game/core/game_state.hpp"
#include "game/level/main_script.hpp"
#include "game/popups/common_lib_toastand_dialog.hpp"

namespace game::test {

// A new run per test: an empty data folder, and one engine whose world holds the game's state
// from its start values and whose log is captured.
class GameTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "bb-game-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        e.world().log().startCapture();
        e.world().dataFolder().set(folder_ / "data");
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }

    // Registers the scene under a name and builds it now.
    void load(const std::string& name, const std::string& json) {
        e.scenes().addScene(name, json);
        ASSERT_TRUE(e.scenes().loadNow(name));
        ASSERT_EQ(e.scenes().lastLoadErrors(), 0);
    }

    // The next run, as a restart of the app would start it: the engine and all its world's
    // state (its log too, captured again from here) are dropped and made again, on the same data
    // folder unless given another.
    void newRun(const std::filesystem::path& dataFolder = {}) {
        run_.reset();
        run_.emplace();
        e.world().log().startCapture();
        e.world().dataFolder().set(dataFolder.empty() ? folder_ / "data" : dataFolder);
    }

  private:
    std::optional<engine::Engine> run_{std::in_place};

  protected:
    engine::Engine& e = *run_;

  private:
    std::filesystem::path folder_;
};

}  // namespace game::test
