/*
 * Puts the data folder or its files into states a normal run does not produce and checks that
 * earlier progress survives, that a failed save is reported as failed, and that the log says why.
 * StorageFaultTest supplies the common course: store a baseline, break something, save different
 * values, then reread after newRun(). Faults that need special rights, such as the immutable flag
 * and a small mount, skip the test where they cannot be set up. The later part feeds malformed or
 * oversized save files through one parameterised test, which ends by writing and rereading the
 * file.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <functional>
#include <nlohmann/json.hpp>

#include "engine/storage/player_prefs.hpp"
#include "engine/storage/save_file_store.hpp"
#include "engine/storage/store_file.hpp"
#include "engine/storage/temp_data_folder.hpp"

namespace engine {
namespace {
namespace fs = std::filesystem;
using storage_test::TempDataFolderTest;

// Sets or clears the immutable flag (what chattr +i does): the one way to make a folder
// read-only for root without a mount.
bool setImmutable(const fs::path& path, bool on) {
    // O_DIRECTORY makes the open fail for anything but a folder. Read access is enough for the
    // flag calls below.
    int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    int flags = 0;
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (ok) {
        // Only the one bit is changed; the other flags just read are written back as they were.
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return ok;
}

bool noTemporaryFiles(const fs::path& folder) {
    std::error_code ec;
    // With the error code overload a folder that cannot be opened gives an empty walk instead of
    // an exception, and the result is then true. The marker is matched anywhere in the name, at
    // any depth.
    for (const auto& e : fs::recursive_directory_iterator(folder, ec))
        if (e.path().filename().string().find(".tmp-") != std::string::npos) return false;
    return true;
}

// The data folder in a bad state: earlier progress is kept, the new save fails, and one log
// line says what happened.
class StorageFaultTest : public TempDataFolderTest {
  protected:
    // The folder has to be usable again before the base class takes over: an immutable folder
    // refuses changes to its entries, and a mount point cannot be removed. MNT_DETACH unmounts
    // even while something in it is still open.
    void TearDown() override {
        if (immutable_) setImmutable(folder_, false);
        if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
        TempDataFolderTest::TearDown();
    }

    // The baseline for the tests: 4 in the prefs and 2 in the save file, confirmed as written
    // before anything is broken. A failing ASSERT returns from this helper only, not from the
    // calling test.
    void saveEarlierProgress() {
        prefs().setInt("levelPassed", 4);
        saves().saveInt("temp.dat", "level1", 2);
        ASSERT_TRUE(storage().flushAll());
        newRun();
    }
    // Begins with a new run so that the values come from disk and not from the failed save still
    // in memory.
    void expectEarlierProgress() {
        newRun();
        EXPECT_EQ(prefs().getInt("levelPassed"), 4);
        EXPECT_EQ(saves().loadInt("temp.dat", "level1"), 2);
    }
    // Saves over the earlier progress; returns whether the stores say it was written.
    bool saveNewProgress() {
        // Drops earlier lines, so that logged() afterwards finds only what this attempt caused.
        // The new values 5 and 3 differ from the baseline 4 and 2, which makes an unwanted write
        // visible.
        log().clearCaptured();
        prefs().setInt("levelPassed", 5);
        saves().saveInt("temp.dat", "level1", 3);
        return storage().flushAll();
    }
    bool logged(const std::string& what) {
        for (const auto& line : log().captured())
            if (line.find(what) != std::string::npos) return true;
        return false;
    }

    // Both flags are set only after the change has succeeded, so TearDown undoes nothing that was
    // not done.
    bool immutable_ = false;
    bool mounted_ = false;
};

TEST_F(StorageFaultTest, AFileInPlaceOfTheFolder) {
    fs::create_directories(base_);
    // The unnamed stream closes at the end of the statement, so the text is in the file before the
    // first read.
    std::ofstream(folder_) << "not a folder";
    EXPECT_EQ(prefs().getInt("levelPassed", 7), 7);
    EXPECT_FALSE(saveNewProgress());
    EXPECT_TRUE(logged("is not a folder")) << "no line says why";
    std::ifstream in(folder_);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(text, "not a folder");
}

TEST_F(StorageFaultTest, AReadOnlyFolder) {
    saveEarlierProgress();
    if (!setImmutable(folder_, true))
        GTEST_SKIP() << "cannot make the folder read-only here (immutable flag: "
                     << std::strerror(errno) << ")";
    immutable_ = true;
    EXPECT_EQ(prefs().getInt("levelPassed"), 4);
    EXPECT_FALSE(saveNewProgress());
    // Changing entries in an immutable folder fails with EPERM, which gives this text.
    EXPECT_TRUE(logged("Operation not permitted")) << "no line says why";
    setImmutable(folder_, false);
    immutable_ = false;
    newRun();  // the failed writes are not retried into the next run
    expectEarlierProgress();
    EXPECT_TRUE(noTemporaryFiles(folder_));
}

TEST_F(StorageFaultTest, AFullFolder) {
    fs::create_directories(folder_);
    if (::mount("tmpfs", folder_.c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "cannot mount a small tmpfs here: " << std::strerror(errno);
    // Set right after the mount, so that TearDown unmounts even if a later check ends the test
    // early.
    mounted_ = true;
    saveEarlierProgress();
    {
        // Writes up to 64 blocks of 4096 bytes, 256 KiB in all and four times the size of the
        // mount, so the loop ends when the stream fails. The inner scope closes the file before
        // the save is tried.
        std::ofstream filler(folder_ / "filler", std::ios::binary);
        std::string block(4096, 'x');
        for (int i = 0; i < 64 && filler; ++i) filler.write(block.data(), block.size());
    }
    EXPECT_FALSE(saveNewProgress());
    EXPECT_TRUE(logged("No space left on device")) << "no line says why";
    newRun();
    expectEarlierProgress();
    EXPECT_TRUE(noTemporaryFiles(folder_));
}

TEST_F(StorageFaultTest, AFifoInPlaceOfASaveFile) {
    saveEarlierProgress();
    // The stored file has to go first, because mkfifo fails on a path that exists.
    fs::remove(folder_ / "temp.dat");
    ASSERT_EQ(::mkfifo((folder_ / "temp.dat").c_str(), 0600), 0);
    EXPECT_EQ(saves().loadInt("temp.dat", "level1", 9), 9);  // no hang
    // The default 9 alone would look like a missing file; readCleanly() tells the two apart.
    EXPECT_FALSE(saves().readCleanly("temp.dat"));
    EXPECT_TRUE(logged("is not a readable file")) << "no line says why";
    // One file that cannot be written makes the whole flush fail, although the prefs are stored,
    // as the last check shows.
    EXPECT_FALSE(saveNewProgress());
    EXPECT_TRUE(logged("not written: the stored file could not be read"));
    EXPECT_TRUE(fs::is_fifo(folder_ / "temp.dat")) << "replaced";
    newRun();
    EXPECT_EQ(prefs().getInt("levelPassed"), 5) << "the other store is not held back";
}

TEST_F(StorageFaultTest, ASymlinkedFolderAndASymlinkedFile) {
    // A data folder that links elsewhere is used as it is.
    const fs::path real = base_ / "real";
    fs::create_directories(real);
    // The baseline is saved in the real folder first; only then is the link created under the
    // usual path and the data folder pointed at it.
    data().set(real);
    saveEarlierProgress();
    fs::create_directory_symlink(real, folder_);
    data().set(folder_);
    expectEarlierProgress();
    EXPECT_TRUE(saveNewProgress());
    newRun();
    EXPECT_EQ(saves().loadInt("temp.dat", "level1"), 3);
    // The new save went through the link into the real folder and is a regular file there.
    EXPECT_TRUE(fs::is_regular_file(real / "temp.dat"));

    // A save file that links out of the folder: read, but the target is never written.
    const fs::path outside = base_ / "outside.json";
    std::ofstream(outside) << R"({"level1": {"int": 1}})";
    fs::remove(real / "temp.dat");
    fs::create_symlink(outside, real / "temp.dat");
    newRun();
    EXPECT_EQ(saves().loadInt("temp.dat", "level1"), 1);
    saves().saveInt("temp.dat", "level1", 2);
    std::ifstream in(outside);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(text, R"({"level1": {"int": 1}})");
    // The write replaced the link itself with a regular file, which is why the text outside is
    // unchanged.
    EXPECT_FALSE(fs::is_symlink(real / "temp.dat"));
}

TEST_F(StorageFaultTest, TemporaryFilesOfAnInterruptedWriteAreRemovedAtStart) {
    saveEarlierProgress();
    // A temporary file is recognised by a leading dot, the target's name, ".tmp-" and a suffix.
    // Three of the four planted files match, one of them in a subfolder, which gives the count of
    // 3 in the log line below.
    writeRaw(".temp.dat.tmp-a1B2c3", "half");
    writeRaw(".prefs.json.tmp-XXXXXX", "");
    writeRaw("keep.tmp-abcdef", "not ours");  // no leading dot: not a temporary file
    fs::create_directories(folder_ / "cache");
    writeRaw("cache/.icon.tmp-zzzzzz", "x");
    newRun();
    expectEarlierProgress();
    EXPECT_EQ(listing(),
              (std::set<std::string>{"cache", "keep.tmp-abcdef", "prefs.json", "temp.dat"}));
    EXPECT_TRUE(log().contains("removed 3 temporary file(s)"));
}

TEST_F(StorageFaultTest, EachSetAsideIsKeptNumberedUpToTheCap) {
    // Runs two rounds past the cap. Each round needs its own newRun() so that the planted file is
    // read afresh, and the fileExists() call is what triggers setting it aside.
    for (int i = 1; i <= DataFolder::kMaxAsideCopies + 2; ++i) {
        writeRaw("temp.dat", "broken " + std::to_string(i));
        newRun();
        EXPECT_FALSE(saves().fileExists("temp.dat"));
    }
    EXPECT_EQ(readRaw("temp.dat.corrupt"), "broken 1");
    EXPECT_EQ(readRaw("temp.dat-2.corrupt"), "broken 2");
    // Once all are taken, the last one holds the latest.
    EXPECT_EQ(readRaw("temp.dat-" + std::to_string(DataFolder::kMaxAsideCopies) + ".corrupt"),
              "broken " + std::to_string(DataFolder::kMaxAsideCopies + 2));
    // Earlier copies keep their place; only the last one is overwritten, by the two extra rounds.
    // The count also shows that no temp.dat remains.
    EXPECT_EQ(listing().size(), static_cast<std::size_t>(DataFolder::kMaxAsideCopies));
}

// Hostile save files: each reads to a clear result (values that are there, defaults for the
// rest, a line in the log), and the next save writes a file that reads back.
struct HostileSave {
    const char* name;
    // A function and not a string, so that a text of 100 MiB is built only when its case runs.
    std::function<std::string()> text;
    bool setAside;              // kept aside as a whole and read as empty
    bool dropsEntries = false;  // entries too big or deep dropped, the file copied aside first
};

// Wraps the inner text in depth pairs of brackets: nested(3) gives [[[1]]].
std::string nested(int depth, const std::string& inner = "1") {
    return std::string(static_cast<std::size_t>(depth), '[') + inner +
           std::string(static_cast<std::size_t>(depth), ']');
}

class HostileSaveTest : public TempDataFolderTest,
                        public ::testing::WithParamInterface<HostileSave> {};

TEST_P(HostileSaveTest, LoadsToAClearResultAndTheNextSaveReadsBack) {
    const HostileSave& c = GetParam();
    const std::string text = c.text();
    writeRaw("temp.dat", text);
    log().clearCaptured();

    const std::int32_t kept = saves().loadInt("temp.dat", "level1", -1);
    // Files that are not set aside all contain level1 with the value 2, so a bad neighbour must
    // not cost the good entry.
    EXPECT_EQ(kept, c.setAside ? -1 : 2);
    EXPECT_FALSE(log().captured().empty()) << "nothing said";
    EXPECT_EQ(saves().readCleanly("temp.dat"), !c.setAside);
    // Whatever was read is never lost: set aside whole, or copied aside before entries drop.
    if (c.setAside || c.dropsEntries) {
        // The copy is compared with the whole input, so it must hold the dropped entries as well.
        EXPECT_EQ(readRaw("temp.dat.corrupt"), text);
    } else {
        EXPECT_FALSE(fs::exists(folder_ / "temp.dat.corrupt"));
    }

    saves().saveInt("temp.dat", "level2", 3);
    const std::string written = readRaw("temp.dat");
    // What was dropped must not return: the written file has to stay below the size the store is
    // willing to read.
    EXPECT_LT(written.size(), StoreFile::kMaxFileBytes);
    newRun();
    // From here on the log covers only the reload, so the last check would catch a written file
    // that is itself judged damaged.
    log().clearCaptured();
    EXPECT_EQ(saves().loadInt("temp.dat", "level2"), 3);
    EXPECT_EQ(saves().loadInt("temp.dat", "level1", -1), c.setAside ? -1 : 2);
    EXPECT_TRUE(saves().readCleanly("temp.dat")) << "what was written reads back";
    EXPECT_FALSE(log().contains("corrupt"));
}

// Has no surrounding braces, so that each case can place it first in its own object.
const std::string kGood = R"("level1": {"int": 2})";

// A syntax error such as NaN or a number too large such as 1e999 rejects the whole document, so
// these cases expect it to be set aside, good entry included. Where the JSON is valid, only the
// odd entries are passed over or dropped. The names become part of the test names, which
// GoogleTest limits to letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Files, HostileSaveTest,
    ::testing::Values(
        HostileSave{"truncated", [] { return "{" + kGood + R"(, "level2": {"in)"; }, true},
        HostileSave{"empty", [] { return std::string(); }, true},
        HostileSave{"notAnObject", [] { return std::string("[1, 2, 3]"); }, true},
        HostileSave{"wrongTypes",
                    [] { return "{" + kGood + R"(, "a": {"int": "3"}, "b": [true], "c": null})"; },
                    false},
        HostileSave{"nanToken", [] { return "{" + kGood + R"(, "f": {"float": NaN}})"; }, true},
        HostileSave{"infinityToken", [] { return "{" + kGood + R"(, "f": {"float": Infinity}})"; },
                    true},
        HostileSave{"hugeNumber", [] { return "{" + kGood + R"(, "f": {"float": 1e999}})"; }, true},
        HostileSave{
            "hundredMegabytes",
            [] { return "{" + kGood + ", \"pad\": \"" + std::string(100 << 20, 'x') + "\"}"; },
            true},
        // Kept entries nested this deep crashed the writer or grew it a thousandfold.
        HostileSave{"nested50000",
                    [] { return "{" + kGood + ", \"deep\": " + nested(50000) + "}"; }, false, true},
        HostileSave{"nested20000",
                    [] { return "{" + kGood + ", \"deep\": " + nested(20000) + "}"; }, false, true},
        HostileSave{"nestedObjects",
                    [] {
                        std::string deep = "1";
                        // Grows from the inside out: two rounds give {"k":{"k":1}}. Objects get
                        // their own case because nested() builds arrays only.
                        for (int i = 0; i < 5000; ++i) deep = "{\"k\":" + deep + "}";
                        return "{" + kGood + ", \"deep\": " + deep + "}";
                    },
                    false, true},
        HostileSave{"largeUnknownEntry",
                    [] { return "{" + kGood + ", \"big\": \"" + std::string(200000, 'y') + "\"}"; },
                    false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TempDataFolderTest, ShallowUnknownEntriesAreKeptAsTheyWere) {
    writeRaw("temp.dat", R"({"level1": {"int": 2}, "x": {"a": [1, {"b": [2, [3]]}]}})");
    saves().saveInt("temp.dat", "level2", 3);
    const auto doc = nlohmann::json::parse(readRaw("temp.dat"));
    // Compared as parsed values, so the layout may change but not the content.
    EXPECT_EQ(doc["x"], nlohmann::json::parse(R"({"a": [1, {"b": [2, [3]]}]})"));
    // Nothing was dropped from the file, so no copy is set aside.
    EXPECT_FALSE(fs::exists(folder_ / "temp.dat.corrupt"));
}

}  // namespace
}  // namespace engine
