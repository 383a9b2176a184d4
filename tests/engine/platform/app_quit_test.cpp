/*
 * Checks that a quit request first flushes preferences and save files whose earlier writes failed,
 * and then raises a flag. The flag is static, so TearDown clears it before the base fixture cleans
 * up.
 */
#include "engine/platform/app_quit.hpp"

#include <gtest/gtest.h>

#include "engine/storage/player_prefs.hpp"
#include "engine/storage/save_file_store.hpp"
#include "engine/storage/temp_data_folder.hpp"

namespace engine {
namespace {
namespace fs = std::filesystem;

class AppQuitTest : public storage_test::TempDataFolderTest {
  protected:
    void TearDown() override {
        AppQuit::clear();
        TempDataFolderTest::TearDown();
    }
};

TEST_F(AppQuitTest, RequestWritesWhatIsPendingThenRaisesTheFlag) {
    // Writes fail while a plain file blocks the data folder, so they stay pending.
    fs::create_directories(base_);
    { std::ofstream(folder_) << "in the way"; }
    PlayerPrefs::setString("sceneNext", "level2");
    SaveFileStore::saveBool("temp2.es3", "1unlock", true);
    // With the blocking file gone, the writes made by request() can succeed.
    fs::remove(folder_);

    EXPECT_FALSE(AppQuit::requested());
    AppQuit::request();
    EXPECT_TRUE(AppQuit::requested());

    newRun();
    // The fallback differs from the stored value, so a lost write would show.
    EXPECT_EQ(PlayerPrefs::getString("sceneNext", "MainMenu"), "level2");
    EXPECT_TRUE(SaveFileStore::loadBool("temp2.es3", "1unlock"));

    AppQuit::clear();
    EXPECT_FALSE(AppQuit::requested());
}

}  // namespace
}  // namespace engine
