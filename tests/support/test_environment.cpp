#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "game/game_registration.hpp"

namespace {

// Every test process gets its own data folder, so no test touches the player's progress, and
// SDL picks drivers that need no display or sound card.
class TestEnvironment : public ::testing::Environment {
  public:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        game::registerGame();
        std::string pattern = (std::filesystem::temp_directory_path() / "bb-test-XXXXXX").string();
        if (::mkdtemp(pattern.data())) folder_ = pattern;
        // Every engine's default data folder is then inside it.
        setenv("XDG_DATA_HOME", folder_.c_str(), 1);
    }
    void TearDown() override {
        std::error_code ec;
        if (!folder_.empty()) std::filesystem::remove_all(folder_, ec);
    }

  private:
    std::filesystem::path folder_;
};

[[maybe_unused]] auto* const environment = ::testing::AddGlobalTestEnvironment(new TestEnvironment);

}  // namespace
