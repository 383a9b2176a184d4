/*
 * Sets a preference and a save value while the data folder cannot be written, and checks that both
 * stay readable, survive the failed flush and reach the next run.
 */
#include "engine/storage/storage.hpp"

#include <gtest/gtest.h>

#include "engine/storage/player_prefs.hpp"
#include "engine/storage/save_file_store.hpp"
#include "engine/storage/temp_data_folder.hpp"

namespace engine {
namespace {
namespace fs = std::filesystem;
using storage_test::TempDataFolderTest;

using StorageTest = TempDataFolderTest;

TEST_F(StorageTest, AFailedWriteIsKeptAndWrittenByTheNextFlush) {
    // A plain file where the data folder should be: every write fails.
    fs::create_directories(base_);
    { std::ofstream(folder_) << "in the way"; }

    prefs().setInt("levelPassed", 6);
    saves().saveInt("temp.es3", "level6", 3);
    EXPECT_EQ(prefs().getInt("levelPassed"), 6);
    EXPECT_FALSE(storage().flushAll());
    EXPECT_TRUE(log().contains("will retry"));

    // With the plain file gone the retry can create the folder; newRun then replaces the stores
    // that held the values in memory.
    fs::remove(folder_);
    EXPECT_TRUE(storage().flushAll());
    newRun();
    EXPECT_EQ(prefs().getInt("levelPassed"), 6);
    EXPECT_EQ(saves().loadInt("temp.es3", "level6"), 3);
}

}  // namespace
}  // namespace engine
