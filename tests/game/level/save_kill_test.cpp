#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "engine/core/debug_log.hpp"
#include "engine/storage/data_folder.hpp"
#include "engine/storage/player_prefs.hpp"
#include "engine/storage/save_file_store.hpp"
#include "engine/storage/storage.hpp"
#include "game/core/const.hpp"
#include "game/level/panel_menu.hpp"

namespace game::test {
namespace {
namespace fs = std::filesystem;
using engine::PlayerPrefs;
using engine::SaveFileStore;

// Step i of the child's loop wins level 1 + i / 3 with 1 + i % 3 stars, so that every step
// improves a best and credits one star, then notes i in the preferences.
int levelOf(int step) {
    return 1 + step / 3;
}
int starsOf(int step) {
    return 1 + step % 3;
}

// A child process saves progress in a loop through the real stores and is killed at random
// points; every restart must find each file old or new, nothing lost, no temporary file and no
// star credited twice.
class SaveKillTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "bb-kill-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        base_ = pattern;
        log_.startCapture();
    }
    void TearDown() override {
        if (child_ > 0) {
            ::kill(child_, SIGKILL);
            ::waitpid(child_, nullptr, 0);
        }
        fs::remove_all(base_);
    }

    // Starts the saving child; it writes each finished step to `ackFd`.
    void startChild(int ackFd) {
        child_ = ::fork();
        ASSERT_GE(child_, 0);
        if (child_ != 0) return;
        log_.startCapture(true);
        engine::Storage run(log_, base_ / "data");
        for (int step = run.prefs().getInt("step", -1) + 1;; ++step) {
            PanelMenu::recordRating(run.saveFiles(), levelOf(step), starsOf(step));
            run.saveFiles().saveBool(Const::FILEMAP, std::to_string(step) + "unlock", true);
            run.prefs().setInt("step", step);
            if (::write(ackFd, &step, sizeof step) != sizeof step) ::_exit(1);
        }
    }

    // What the stores of every run say.
    engine::DebugLog log_;
    fs::path base_;
    pid_t child_ = -1;
};

TEST_F(SaveKillTest, EveryKillLeavesOldOrNewValuesAndCreditsNothingTwice) {
    constexpr int kKills = 220;
    std::mt19937 random(20261226);
    int acked = -1;
    int kills = 0, stepsSeen = 0, finished = 0;
    for (int round = 0; round < kKills; ++round) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        startChild(fds[1]);
        ::close(fds[1]);
        // After a few finished steps (none for a kill during the start), at a random point of
        // the next ones; waiting for steps keeps the test moving on a slow or busy machine.
        const int wait = std::uniform_int_distribution<int>(0, 2)(random);
        for (int i = 0, step; i < wait && ::read(fds[0], &step, sizeof step) == sizeof step; ++i)
            acked = step;
        std::this_thread::sleep_for(
            std::chrono::microseconds(std::uniform_int_distribution<int>(0, 4000)(random)));
        ASSERT_EQ(::kill(child_, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child_, &status, 0), child_);
        child_ = -1;
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended on its own: " << status;
        ++kills;
        for (int step; ::read(fds[0], &step, sizeof step) == sizeof step;) acked = step;
        ::close(fds[0]);

        // The next start, here: what every file holds now.
        SCOPED_TRACE("round " + std::to_string(round) + ", last finished step " +
                     std::to_string(acked));
        engine::Storage run(log_, base_ / "data");
        engine::SaveFileStore& saves = run.saveFiles();
        log_.clearCaptured();
        const int step = run.prefs().getInt("step", -1);
        ASSERT_TRUE(step == acked || step == acked + 1) << "stored step " << step;
        stepsSeen = step;
        acked = step;

        // Nothing lost: every finished step's best and unlock are there.
        std::int64_t sum = 0;
        for (int level = 1; level <= levelOf(step + 1); ++level) {
            const int best = saves.loadInt(Const::FILELEVEL, Const::levelStarsKey(level));
            sum += best;
            if (level < levelOf(step)) {
                ASSERT_EQ(best, 3) << "level " << level;
            }
        }
        if (step >= 0) {
            ASSERT_GE(saves.loadInt(Const::FILELEVEL, Const::levelStarsKey(levelOf(step))),
                      starsOf(step));
            ASSERT_TRUE(saves.loadBool(Const::FILEMAP, std::to_string(step) + "unlock"));
        }
        // Credited exactly once for every star of every best, and both keys agree.
        ASSERT_EQ(saves.loadInt(Const::FILECOMMON, Const::KEY_STAR), sum);
        ASSERT_EQ(saves.loadInt(Const::FILECOMMON, Const::KEY_STARTATAL), sum);

        if (log_.contains("finished a save that was cut short")) ++finished;
        // The level end of the step that may have been cut short, replayed.
        const int replay = step + 1;
        const PanelMenu::Credit credit =
            PanelMenu::recordRating(saves, levelOf(replay), starsOf(replay));
        ASSERT_TRUE(credit.saved);
        ASSERT_EQ(saves.loadInt(Const::FILECOMMON, Const::KEY_STAR), sum + credit.gain);
        PanelMenu::recordRating(saves, levelOf(replay), starsOf(replay));
        ASSERT_EQ(saves.loadInt(Const::FILECOMMON, Const::KEY_STAR), sum + credit.gain)
            << "the same level end credited twice";
        ASSERT_EQ(saves.loadInt(Const::FILECOMMON, Const::KEY_STARTATAL), sum + credit.gain);

        for (const auto& entry : fs::directory_iterator(base_ / "data")) {
            const std::string name = entry.path().filename().string();
            ASSERT_EQ(name.find(".tmp-"), std::string::npos) << name << " stayed";
            ASSERT_EQ(name.find("corrupt"), std::string::npos) << name;
            ASSERT_NE(name, SaveFileStore::kJournalName) << "the journal stayed after the start";
        }
    }
    EXPECT_EQ(kills, kKills);
    // The kills must have fallen while saving, not only before the first write.
    EXPECT_GT(stepsSeen, kKills / 2);
    RecordProperty("steps", stepsSeen);
    RecordProperty("finishedFromTheJournal", finished);
}

}  // namespace
}  // namespace game::test
