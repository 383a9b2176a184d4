/*
 * Covers SaveFileStore, which keeps typed int and bool entries in several named files. Single
 * saves, reads and damaged files are checked first, then saveAll(), which changes several files as
 * one step. That step relies on a journal holding the new file contents: it is gone after a
 * complete save and is applied on first use after a restart if a save was cut short. A journal or
 * file that exists but cannot be read blocks writing, and storage().flushAll() then reports the
 * run as not saved.
 */
#include "engine/storage/save_file_store.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <climits>
#include <functional>
#include <nlohmann/json.hpp>

#include "engine/storage/temp_data_folder.hpp"

namespace engine {
namespace {
namespace fs = std::filesystem;
using nlohmann::json;
using storage_test::TempDataFolderTest;

using SaveFileStoreTest = TempDataFolderTest;

TEST_F(SaveFileStoreTest, FreshInstallHasNoFilesAndReadsDefaults) {
    EXPECT_FALSE(saves().fileExists("temp3.es3"));
    EXPECT_FALSE(saves().keyExists("temp3.es3", "KEY_HH"));
    EXPECT_EQ(saves().loadInt("temp3.es3", "KEY_HH", 3), 3);
    EXPECT_FALSE(saves().loadBool("temp2.es3", "1unlock"));
    // Flushing with no changes succeeds and does not create the folder.
    EXPECT_TRUE(saves().flush());
    EXPECT_FALSE(fs::exists(folder_));
}

TEST_F(SaveFileStoreTest, ValuesSurviveANewRunEachFileOnItsOwn) {
    saves().saveInt("temp.es3", "level3", 2);
    saves().saveInt("temp.es3", "level3", 3);
    saves().saveInt("temp3.es3", "ddd1312", INT32_MIN);
    saves().saveInt("temp3.es3", "ddd1312T", INT32_MAX);
    saves().saveBool("temp2.es3", "1unlock", true);
    saves().saveBool("temp2.es3", "2unlock", false);
    EXPECT_TRUE(saves().fileExists("temp.es3"));

    newRun();
    EXPECT_EQ(listing(), (std::set<std::string>{"temp.es3", "temp2.es3", "temp3.es3"}));
    EXPECT_TRUE(saves().fileExists("temp2.es3"));
    EXPECT_EQ(saves().loadInt("temp.es3", "level3"), 3);
    EXPECT_EQ(saves().loadInt("temp3.es3", "ddd1312"), INT32_MIN);
    EXPECT_EQ(saves().loadInt("temp3.es3", "ddd1312T"), INT32_MAX);
    EXPECT_TRUE(saves().loadBool("temp2.es3", "1unlock"));
    EXPECT_TRUE(saves().keyExists("temp2.es3", "2unlock"));
    // The default is true here, so the result shows that a stored false is returned and not
    // mistaken for a missing value.
    EXPECT_FALSE(saves().loadBool("temp2.es3", "2unlock", true));
    // Keys belong to their file and keep their case.
    EXPECT_FALSE(saves().keyExists("temp2.es3", "level3"));
    EXPECT_FALSE(saves().keyExists("temp.es3", "Level3"));

    EXPECT_EQ(json::parse(readRaw("temp2.es3")),
              json({{"1unlock", {{"bool", true}}}, {"2unlock", {{"bool", false}}}}));
}

TEST_F(SaveFileStoreTest, StoredValuesOfTheWrongTypeOrRangeReadAsDefault) {
    writeRaw("temp3.es3", R"({
        "boolAsInt": {"bool": true},
        "intAsBool": {"int": 1},
        "above": {"int": 2147483648},
        "below": {"int": -2147483649},
        "fraction": {"int": 2.5},
        "float": {"float": 2},
        "bare": 3,
        "KEY_HH": {"int": 12}
    })");
    // Existence depends on the entry being well formed, not on a getter being able to load it:
    // "float" is typed correctly and exists, although both loads give their default. "above" is
    // 2147483648, one more than an int32 can hold, and therefore does not count as present.
    struct Case {
        const char* key;
        std::int32_t asInt;  // -1: the default
        bool asBool;         // false: the default
        bool exists;
    } cases[] = {
        {"boolAsInt", -1, true, true}, {"intAsBool", 1, false, true},  {"above", -1, false, false},
        {"below", -1, false, false},   {"fraction", -1, false, false}, {"float", -1, false, true},
        {"bare", -1, false, false},    {"KEY_HH", 12, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(saves().loadInt("temp3.es3", c.key, -1), c.asInt);
        EXPECT_EQ(saves().loadBool("temp3.es3", c.key, false), c.asBool);
        EXPECT_EQ(saves().keyExists("temp3.es3", c.key), c.exists);
    }
}

TEST_F(SaveFileStoreTest, FileNamesOutsideTheSafeSetAreRefused) {
    // Some names are refused for what they would collide with: the ".corrupt" ending marks copies
    // set aside, and prefs.json is the file of PlayerPrefs. The last name is one character over
    // the limit of 128.
    const std::string refused[] = {
        "",
        "../temp.es3",
        "a/b.es3",
        "/tmp/temp.es3",
        ".hidden",
        ".",
        "..",
        "temp.es3.corrupt",
        "prefs.json",
        "tëmp.es3",
        "temp es3",
        "temp\n.es3",
        std::string(129, 'a'),
    };
    for (const std::string& name : refused) {
        SCOPED_TRACE(name);
        log().clearCaptured();
        EXPECT_FALSE(SaveFileStore::isValidFileName(name));
        saves().saveInt(name, "k", 1);
        saves().saveBool(name, "b", true);
        EXPECT_EQ(saves().loadInt(name, "k", 5), 5);
        EXPECT_FALSE(saves().fileExists(name));
        EXPECT_FALSE(saves().keyExists(name, "k"));
        EXPECT_TRUE(log().contains("refused save file name"));
    }
    // Refused saves must leave no trace, neither in the folder nor, for "../temp.es3", in the one
    // above it.
    EXPECT_TRUE(listing().empty());
    EXPECT_FALSE(fs::exists(base_ / "temp.es3"));

    for (const char* name : {"temp", "temp.es3", "Map_2-b.sav", "a.b.c"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(SaveFileStore::isValidFileName(name));
    }
    // The longest name allowed, paired with the 129 characters refused above.
    EXPECT_TRUE(SaveFileStore::isValidFileName(std::string(128, 'a')));
}

TEST_F(SaveFileStoreTest, CorruptFileIsKeptAsideAndOtherFilesAreUntouched) {
    saves().saveInt("temp3.es3", "KEY_HH", 8);
    writeRaw("temp.es3", "{\"level1\": {\"int\": 3}");  // cut short
    // Starts a new run so that the store reads the planted text from disk.
    newRun();

    // This first access already reads the file and sets it aside, so from here on it counts as
    // absent.
    EXPECT_FALSE(saves().fileExists("temp.es3"));
    EXPECT_EQ(saves().loadInt("temp.es3", "level1"), 0);
    EXPECT_EQ(readRaw("temp.es3.corrupt"), "{\"level1\": {\"int\": 3}");
    EXPECT_TRUE(log().contains("corrupt"));
    EXPECT_EQ(saves().loadInt("temp3.es3", "KEY_HH", 3), 8);

    saves().saveInt("temp.es3", "level1", 2);
    newRun();
    EXPECT_EQ(saves().loadInt("temp.es3", "level1"), 2);
    // The damaged copy is still there after its name has been written again.
    EXPECT_EQ(listing(), (std::set<std::string>{"temp.es3", "temp.es3.corrupt", "temp3.es3"}));
}

TEST_F(SaveFileStoreTest, ChangesSavedTogetherAreAllStoredOrNone) {
    saves().saveInt("temp.es3", "level1", 1);
    saves().saveInt("temp3.es3", "ddd1312", 5);
    // The batch mixes ints with a bool and includes temp2.es3, which does not exist yet.
    EXPECT_TRUE(saves().saveAll(
        {{"temp.es3", "level1", 3}, {"temp3.es3", "ddd1312", 7}, {"temp2.es3", "1unlock", true}}));
    // A journal still present after a complete save would be applied again at the next start.
    EXPECT_FALSE(fs::exists(folder_ / SaveFileStore::kJournalName));
    newRun();
    EXPECT_EQ(saves().loadInt("temp.es3", "level1"), 3);
    EXPECT_EQ(saves().loadInt("temp3.es3", "ddd1312"), 7);
    EXPECT_TRUE(saves().loadBool("temp2.es3", "1unlock"));

    // One file that may not be written: nothing changes, in memory or on disk.
    fs::remove(folder_ / "temp3.es3");
    // Only the second file of the coming batch is unusable; temp.es3 could be written on its own.
    ASSERT_EQ(::mkfifo((folder_ / "temp3.es3").c_str(), 0600), 0);
    newRun();
    EXPECT_FALSE(saves().saveAll({{"temp.es3", "level1", 0}, {"temp3.es3", "ddd1312", 9}}));
    // Checked twice: here for the values in memory, and again after newRun() for the file on disk.
    // Had the first half of the batch gone through, level1 would read 0.
    EXPECT_EQ(saves().loadInt("temp.es3", "level1"), 3);
    EXPECT_TRUE(log().contains("not saved"));
    newRun();
    EXPECT_EQ(saves().loadInt("temp.es3", "level1"), 3);
    // One invalid file name is enough to fail the batch.
    EXPECT_FALSE(saves().saveAll({{"bad/name", "k", 1}}));
}

TEST_F(SaveFileStoreTest, AJournalLeftByACutShortSaveIsFinishedAtTheNextStart) {
    saves().saveInt("temp.es3", "level1", 1);
    newRun();
    // What a run killed after writing the journal leaves behind.
    const json journal = {{"files",
                           {{"temp.es3", R"({"level1": {"int": 3}})"},
                            {"temp3.es3", R"({"ddd1312": {"int": 2}, "ddd1312T": {"int": 2}})"}}}};
    // The journal maps each file name to its complete new text, so finishing the save replaces
    // whole files: level1 goes from 1 to 3, and temp3.es3, which did not exist, is created with
    // both keys.
    writeRaw(SaveFileStore::kJournalName, journal.dump());
    EXPECT_EQ(saves().loadInt("temp.es3", "level1"), 3);
    EXPECT_EQ(saves().loadInt("temp3.es3", "ddd1312T"), 2);
    EXPECT_TRUE(log().contains("finished a save that was cut short"));
    // Once applied, the journal is removed, and no copy is set aside.
    EXPECT_EQ(listing(), (std::set<std::string>{"temp.es3", "temp3.es3"}));

    // A journal that is not one (damage, or a foreign file) is kept aside and changes nothing.
    for (const std::string& text :
         {std::string("{\"files\": {\"temp.es3\": 5}}"),
          std::string("{\"files\": {\"../x\": \"{}\"}}"), std::string("garbage")}) {
        SCOPED_TRACE(text);
        // The three texts fail at different depths: a content that is not a string, a file name
        // that leaves the folder, and text that is not JSON.
        writeRaw(SaveFileStore::kJournalName, text);
        newRun();
        EXPECT_EQ(saves().loadInt("temp.es3", "level1"), 3);
        EXPECT_TRUE(log().contains("journal of an unfinished save is not readable"));
        EXPECT_FALSE(fs::exists(folder_ / SaveFileStore::kJournalName));
    }
    EXPECT_FALSE(fs::exists(base_ / "x"));
}

// A journal that is there but cannot be read may hold the newest progress: it is not damage. It
// stays where it is, no file it may cover is written, and the run does not end as saved.
TEST_F(SaveFileStoreTest, AJournalThatCannotBeReadIsLeftInPlaceAndNothingIsWritten) {
    saves().saveInt("temp.es3", "level1", 1);
    ASSERT_TRUE(storage().flushAll());
    const fs::path journal = folder_ / SaveFileStore::kJournalName;
    // Each case puts something at the journal's path that exists but cannot be read as a file.
    struct Case {
        const char* name;
        std::function<void()> make;
    } cases[] = {
        {"a folder", [&] { fs::create_directories(journal); }},
        {"a fifo", [&] { ASSERT_EQ(::mkfifo(journal.c_str(), 0600), 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.make();
        newRun();
        log().clearCaptured();
        // Reading goes on with the stored value; only writing is held back.
        EXPECT_EQ(saves().loadInt("temp.es3", "level1"), 1);
        EXPECT_TRUE(log().contains("the journal of an unfinished save cannot be read"));
        // A single save is blocked as well as the batch, since the unread journal might cover the
        // same file.
        saves().saveInt("temp.es3", "level1", 3);
        EXPECT_FALSE(saves().saveAll({{"temp.es3", "level1", 2}, {"temp3.es3", "k", 1}}));
        EXPECT_FALSE(storage().flushAll()) << "the run must not end as saved";
        EXPECT_TRUE(fs::exists(journal)) << "left in place";
        EXPECT_FALSE(fs::exists(folder_ / "temp3.es3"));
        // With the obstacle gone, the next run shows what is really on disk: 3 or 2 here would
        // mean that one of the saves got through. It also leaves the second case the same start.
        fs::remove_all(journal);
        newRun();
        EXPECT_EQ(saves().loadInt("temp.es3", "level1"), 1) << "nothing was written over";
    }
}

// A step rolled back in the run is a change not saved, even when nothing is left to write at
// the end.
TEST_F(SaveFileStoreTest, AStepRolledBackInTheRunFailsTheFinalFlush) {
    saves().saveInt("temp3.es3", "ddd1312", 5);
    ASSERT_TRUE(storage().flushAll());
    fs::remove(folder_ / "temp3.es3");
    // A folder under the file's name can be neither read nor replaced, which makes the batch fail.
    fs::create_directories(folder_ / "temp3.es3");
    newRun();
    EXPECT_FALSE(saves().saveAll({{"temp.es3", "level1", 3}, {"temp3.es3", "ddd1312", 8}}));
    EXPECT_TRUE(saves().flush()) << "nothing is left to write";
    // The two calls answer different questions: flush() looks at writes still pending, while
    // flushAll() also remembers that a batch was lost.
    EXPECT_FALSE(storage().flushAll());
    newRun();
    EXPECT_TRUE(storage().flushAll()) << "a new run starts clean";
}

}  // namespace
}  // namespace engine
