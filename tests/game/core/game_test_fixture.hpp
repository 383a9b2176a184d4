#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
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

// A new run per test: an empty data folder, the game's statics back at their start values,
// the log captured, and one engine.
class GameTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "bb-game-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        e.world().dataFolder().set(folder_ / "data");
        GameState::reset();
        engine::DebugLog::startCapture();
    }
    void TearDown() override {
        engine::DebugLog::stopCapture();
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }

    // Registers the scene under a name and builds it now.
    void load(const std::string& name, const std::string& json) {
        e.scenes().addScene(name, json);
        ASSERT_TRUE(e.scenes().loadNow(name));
        ASSERT_EQ(e.scenes().lastLoadErrors(), 0);
    }

    engine::Engine e;

  private:
    std::filesystem::path folder_;
};

}  // namespace game::test
