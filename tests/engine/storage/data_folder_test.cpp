/*
 * Runs DataFolder against real directories: writes, name checks, status-reporting reads and
 * renames go through data(), and the outcome is then compared with what listing(), readRaw() and
 * std::filesystem find on disk. For refused names and failed writes the log text is part of the
 * expectation too. The two path tests at the end work without the fixture, because the default
 * path comes from HOME and XDG_DATA_HOME, which a scoped guard sets and puts back.
 */
#include "engine/storage/data_folder.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include "engine/storage/temp_data_folder.hpp"

namespace engine {
namespace {
namespace fs = std::filesystem;
using storage_test::TempDataFolderTest;
using Status = DataFolder::ReadStatus;

using DataFolderTest = TempDataFolderTest;

TEST_F(DataFolderTest, AtomicWriteCreatesTheFolderAndLeavesNoTemporaryFiles) {
    // The folder is still absent here, so the two queries that follow must cope with a missing
    // folder as well as a missing file.
    ASSERT_FALSE(fs::exists(folder_));
    EXPECT_FALSE(data().exists("a.json"));
    EXPECT_FALSE(data().lastWriteTime("a.json").has_value());

    ASSERT_TRUE(data().writeAtomic("a.json", "first"));
    ASSERT_TRUE(data().writeAtomic("a.json", "second, longer"));
    // The explicit length 3 keeps the leading zero byte; from the literal alone the string would
    // be empty. The name also has a folder part, which the write has to create.
    ASSERT_TRUE(data().writeAtomic("cache/icon.bin", std::string("\0\1\2", 3)));

    // The exact set matters: a temporary file left behind under whatever name would show up as an
    // extra entry.
    EXPECT_EQ(listing(), (std::set<std::string>{"a.json", "cache", "cache/icon.bin"}));
    EXPECT_EQ(data().read("a.json"), "second, longer");
    EXPECT_EQ(data().read("cache/icon.bin"), std::string("\0\1\2", 3));
    EXPECT_TRUE(data().exists("a.json"));
    EXPECT_TRUE(data().lastWriteTime("a.json").has_value());

    EXPECT_TRUE(data().remove("a.json"));
    EXPECT_FALSE(data().exists("a.json"));
    EXPECT_FALSE(data().read("a.json").has_value());
}

TEST_F(DataFolderTest, FailedWritesKeepTheOldFileAndLeaveNoTemporaryFiles) {
    // A folder where the file should be: the rename fails.
    fs::create_directories(folder_ / "taken.json");
    EXPECT_FALSE(data().writeAtomic("taken.json", "x"));
    EXPECT_EQ(listing(), (std::set<std::string>{"taken.json"}));
    EXPECT_TRUE(fs::is_directory(folder_ / "taken.json"));

    // A file where the folder should be: nothing can be written below it.
    writeRaw("plain", "keep");
    EXPECT_FALSE(data().writeAtomic("plain/child.json", "x"));
    EXPECT_EQ(readRaw("plain"), "keep");
    EXPECT_TRUE(log().contains("DataFolder"));
}

TEST_F(DataFolderTest, NamesThatEscapeTheFolderAreRefused) {
    fs::create_directories(folder_);
    const std::string sibling = folder_.string() + "2/x.json";  // shares the folder's prefix
    // Two dots are refused wherever they stand: "a/.." would end at the folder itself, and
    // "x..json" does not climb at all. The last entry holds a zero byte, at which a C path string
    // would end and become plain "a".
    const std::string refused[] = {
        "../x.json",
        "a/../../x.json",
        "..",
        "a/..",
        "x..json",
        "/etc/passwd",
        sibling,
        folder_.string(),
        "",
        "sub/",
        std::string("a\0b", 3),
    };
    for (const std::string& name : refused) {
        SCOPED_TRACE(name);
        // Cleared for each name, so the "refused" line must come from this round and not from an
        // earlier one.
        log().clearCaptured();
        EXPECT_FALSE(data().resolve(name).has_value());
        EXPECT_FALSE(data().writeAtomic(name, "x"));
        EXPECT_FALSE(data().read(name).has_value());
        EXPECT_FALSE(data().exists(name));
        EXPECT_TRUE(log().contains("refused"));
    }
    EXPECT_FALSE(fs::exists(base_ / "x.json"));
    EXPECT_FALSE(fs::exists(folder_.string() + "2"));
    EXPECT_TRUE(listing().empty());

    // An absolute path that stays inside is the same as the name.
    EXPECT_EQ(data().resolve((folder_ / "in.json").string()), folder_ / "in.json");
    EXPECT_EQ(data().resolve("./sub/in.json"), folder_ / "sub/in.json");
}

TEST_F(DataFolderTest, CheckedReadTellsMissingFromUnreadable) {
    // Starts non-empty so that the check after the missing file proves the old content is dropped.
    std::string out = "stale";
    EXPECT_EQ(data().readChecked("none.json", out), Status::Missing);
    EXPECT_EQ(out, "");

    writeRaw("big.json", std::string(100, 'x'));
    // The limit is inclusive: 100 bytes are too many for 99 but fit 100.
    EXPECT_EQ(data().readChecked("big.json", out, 99), Status::TooLarge);
    EXPECT_EQ(data().readChecked("big.json", out, 100), Status::Ok);
    EXPECT_EQ(out.size(), 100u);

    fs::create_directories(folder_ / "dir.json");
    // A directory does exist under that name, so the answer is Failed and not Missing.
    EXPECT_EQ(data().readChecked("dir.json", out), Status::Failed);
    EXPECT_EQ(data().readChecked("../x", out), Status::Refused);
}

TEST_F(DataFolderTest, MoveAsideReplacesTheTarget) {
    writeRaw("a.json", "new");
    writeRaw("a.json.corrupt", "old");
    EXPECT_TRUE(data().moveAside("a.json", "a.json.corrupt"));
    EXPECT_EQ(listing(), (std::set<std::string>{"a.json.corrupt"}));
    EXPECT_EQ(readRaw("a.json.corrupt"), "new");
    // The target name is checked like any other, so a move out of the folder fails.
    EXPECT_FALSE(data().moveAside("a.json.corrupt", "../out"));
}

// Environment variables are restored after each case.
class ScopedEnv {
  public:
    // A null value unsets the variable. The old value is copied before the change, since setenv
    // may invalidate the pointer getenv returned. The name is kept as a bare pointer and must
    // outlive the guard.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    // No stored value means the variable was unset before, which is restored as unset and not as
    // an empty string.
    ~ScopedEnv() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

  private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(DataFolderPathTest, DefaultFollowsXdgDataHomeThenHome) {
    ScopedEnv home("HOME", "/home/player");
    struct Case {
        const char* xdg;
        const char* expected;
    } cases[] = {
        {"/srv/xdg", "/srv/xdg/bowballoon"},
        {nullptr, "/home/player/.local/share/bowballoon"},
        {"", "/home/player/.local/share/bowballoon"},
        {"relative/xdg", "/home/player/.local/share/bowballoon"},  // relative: ignored
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xdg ? c.xdg : "(unset)");
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        EXPECT_EQ(DataFolder::defaultPath(), fs::path(c.expected));
    }
}

TEST(DataFolderPathTest, SetMakesRelativePathsAbsoluteAndEmptyGoesBackToTheDefault) {
    DebugLog log;
    DataFolder folder(log);
    EXPECT_EQ(folder.path(), DataFolder::defaultPath());
    folder.set("some/rel/dir/");
    // Path comparison counts a trailing slash as an extra element, so this also shows that set()
    // drops it.
    EXPECT_EQ(folder.path(), fs::current_path() / "some/rel/dir");
    folder.set("");
    EXPECT_EQ(folder.path(), DataFolder::defaultPath());
}

}  // namespace
}  // namespace engine
