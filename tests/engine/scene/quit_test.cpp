/*
 * Checks that requestQuit flushes pending preferences and save files, then stops further frames
 * from running.
 */
#include <gtest/gtest.h>

#include "engine/engine.hpp"
#include "engine/storage/player_prefs.hpp"
#include "engine/storage/save_file_store.hpp"
#include "engine/storage/temp_data_folder.hpp"

namespace engine {
namespace {
namespace fs = std::filesystem;

class QuitTest : public storage_test::TempDataFolderTest {};

TEST_F(QuitTest, RequestWritesWhatIsPendingThenRaisesTheFlag) {
    Engine e;
    // Writes fail while a plain file blocks the data folder, so they stay pending.
    fs::create_directories(base_);
    { std::ofstream(folder_) << "in the way"; }
    e.world().prefs().setString("sceneNext", "level2");
    e.world().saveFiles().saveBool("temp2.es3", "1unlock", true);
    // With the blocking file gone, the flush inside requestQuit can succeed.
    fs::remove(folder_);

    EXPECT_FALSE(e.quitRequested());
    e.requestQuit();
    EXPECT_TRUE(e.quitRequested());
    e.runFrames(3);
    EXPECT_EQ(e.clock().frame, 0) << "no frame runs once quit was asked";

    // The defaults passed here differ from the stored values, so a lost write would show:
    // "MainMenu" would come back instead of "level2".
    newRun();
    EXPECT_EQ(e.world().prefs().getString("sceneNext", "MainMenu"), "level2");
    EXPECT_TRUE(e.world().saveFiles().loadBool("temp2.es3", "1unlock"));
}

}  // namespace
}  // namespace engine
