/*
 * Checks how a finished level is rated and how its stars are stored, credited and shown. win()
 * sets the arrows left and calls showStars(), which rates them against the thresholds of the level
 * manager, raises the stored best of the level, credits the difference to a balance and a running
 * total, and starts the StarEffect. The best lives in one save file and the two counts in another,
 * and the tests seed, damage or reread those files around a win. Later wins in a test build on
 * what earlier ones stored. The last test covers StarWinPanelChange alone.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "../core/game_test_fixture.hpp"
#include "engine/core/debug_log.hpp"
#include "engine/storage/data_folder.hpp"
#include "engine/storage/save_file_store.hpp"
#include "engine/storage/storage.hpp"
#include "engine/ui/image.hpp"
#include "game/core/const.hpp"
#include "game/core/game_data.hpp"
#include "game/level/panel_menu.hpp"
#include "game/level/star_effect.hpp"
#include "game/level/star_win_panel_change.hpp"

namespace game::test {
namespace {

using engine::SaveFileStore;

// t3 and t2 are the arrows that must be left for three and for two stars; with fewer than t2 the
// rating is one star, not none.
struct RatingCase {
    int arrowsLeft, t3, t2, stars;
};

class StarRatingTable : public ::testing::TestWithParam<RatingCase> {};

TEST_P(StarRatingTable, TiesGoToTheHigherRating) {
    const auto& c = GetParam();
    EXPECT_EQ(PanelMenu::rating(c.arrowsLeft, c.t3, c.t2), c.stars)
        << c.arrowsLeft << " left, thresholds " << c.t3 << "/" << c.t2;
}

// Reaching a threshold exactly is enough: 2 left against 2/1 gives three stars, and 3 left against
// 4/2 gives two. With both thresholds at 0, no arrows left still ties with the upper one and gives
// three.
INSTANTIATE_TEST_SUITE_P(Thresholds, StarRatingTable,
                         ::testing::Values(RatingCase{5, 2, 1, 3}, RatingCase{2, 2, 1, 3},
                                           RatingCase{1, 2, 1, 2}, RatingCase{0, 2, 1, 1},
                                           RatingCase{-1, 2, 1, 1},  // unlimited arrows
                                           RatingCase{4, 4, 2, 3}, RatingCase{3, 4, 2, 2},
                                           RatingCase{2, 4, 2, 2}, RatingCase{1, 4, 2, 1},
                                           RatingCase{0, 0, 0, 3}));

// The win board alone: a panel with its level manager and the result stars.
constexpr const char* kBoard = R"({"objects": [
  {"name": "board", "components": [
     {"type": "LevelManager", "fields": {"arrowFor3Star": 4, "arrowFor2Star": 2}},
     {"type": "PanelMenu", "fields": {"stars": {"ref": "board/stars"},
                                      "btn0": {"ref": "board/btn0"},
                                      "levelManager": {"ref": "board", "component": "LevelManager"}}}],
   "children": [
     {"name": "btn0", "active": false},
     {"name": "stars", "active": false, "components": [{"type": "StarEffect", "fields": {
        "interval": 0.1,
        "stars": [{"ref": "board/stars/a"}, {"ref": "board/stars/b"}, {"ref": "board/stars/c"}]}}],
      "children": [{"name": "a"}, {"name": "b"}, {"name": "c"}]}]}]})";

// One board is loaded for each test with thresholds 4 and 2, so 4 or more arrows left show three
// stars, 2 or 3 show two, and fewer show one.
class StarRatingTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        load("level4", kBoard);
        panel = e.find("board")->getComponent<PanelMenu>();
        // The current level picks the key of the stored best, "level4" here, which stored() reads
        // back.
        GameData::getInstance(e.world()).cLevel = 4;
    }
    // A win of level 4 with this many arrows left; returns the stars the effect shows.
    int win(int arrowsLeft) {
        // The arrow count has to be in place before showStars(), which rates it at once. The stars
        // object starts inactive in the scene, so it is reached through the panel's reference.
        GameData::getInstance(e.world()).nAnmu = arrowsLeft;
        panel->showStars();
        return panel->stars->getComponent<StarEffect>()->shownCount();
    }
    int stored() { return e.world().saveFiles().loadInt(Const::FILELEVEL, "level4", 0); }
    // Reads the balance that can be spent, as opposed to total(), which counts all stars ever
    // credited; a missing key reads as 0 in both.
    int balance() { return e.world().saveFiles().loadInt(Const::FILECOMMON, "ddd1312", 0); }
    int total() { return e.world().saveFiles().loadInt(Const::FILECOMMON, "ddd1312T", 0); }

    PanelMenu* panel = nullptr;
};

TEST_F(StarRatingTest, OnlyImprovementsOfTheBestCreditStars) {
    struct Step {
        int arrowsLeft, shown, best, balance, total;
    };
    // 3 stars, a worse replay, then the balance spent elsewhere and 3 stars again.
    const Step steps[] = {{4, 3, 3, 3, 3}, {2, 2, 3, 3, 3}, {0, 1, 3, 3, 3}, {5, 3, 3, 3, 3}};
    // The first win raises the best from 0 to 3 and credits 3. The later ones show 2, 1 and 3
    // stars, but none beats the best of 3, so both counts stay at 3 while cLevelStar follows the
    // stars just shown.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.arrowsLeft);
        EXPECT_EQ(win(s.arrowsLeft), s.shown);
        EXPECT_EQ(GameData::getInstance(e.world()).cLevelStar, s.shown);
        EXPECT_EQ(stored(), s.best);
        EXPECT_EQ(balance(), s.balance);
        EXPECT_EQ(total(), s.total);
    }
    // Level 4 sits at index 3 of the list, so the size is checked before that entry is read.
    ASSERT_GE(GameData::getInstance(e.world()).lvStar.size(), 4u);
    EXPECT_EQ(GameData::getInstance(e.world()).lvStar[3], 3);
}

TEST_F(StarRatingTest, ABetterReplayAddsTheDifferenceToTheBalanceAndTheTotal) {
    // Balance and total start apart, 10 and 30, so a win that copied one into the other would
    // show.
    e.world().saveFiles().saveInt(Const::FILELEVEL, "level4", 1);
    e.world().saveFiles().saveInt(Const::FILECOMMON, "ddd1312", 10);  // spent some already
    e.world().saveFiles().saveInt(Const::FILECOMMON, "ddd1312T", 30);
    // Two arrows left rate two stars against a best of 1, so one star is credited: 10 becomes 11
    // and 30 becomes 31. The next win goes from 2 to 3 and again adds one.
    win(2);
    EXPECT_EQ(stored(), 2);
    EXPECT_EQ(balance(), 11);
    EXPECT_EQ(total(), 31);
    win(4);
    EXPECT_EQ(stored(), 3);
    EXPECT_EQ(balance(), 12);
    EXPECT_EQ(total(), 32);
}

TEST_F(StarRatingTest, ShowsTheButtonsAndPopsTheStarsOneAfterAnother) {
    win(2);
    EXPECT_TRUE(e.find("board/btn0"));
    ASSERT_TRUE(e.find("board/stars"));
    // The star object exists in the scene, so finding nothing means that it is inactive.
    EXPECT_FALSE(e.find("board/stars/a"));
    // With an interval of 0.1 s, 0.15 s has passed the first star but not the second; another 0.1
    // s reaches 0.25 s and the second. The last wait is long enough for a third, had one been
    // earned.
    e.runSeconds(0.15);
    EXPECT_TRUE(e.find("board/stars/a"));
    EXPECT_FALSE(e.find("board/stars/b"));
    e.runSeconds(0.1);
    EXPECT_TRUE(e.find("board/stars/b"));
    e.runSeconds(0.5);
    EXPECT_FALSE(e.find("board/stars/c")) << "two stars only";
}

TEST_F(StarRatingTest, ALevelBeyondTheCountCreditsEachImprovementOnce) {
    GameData::totalLevel(e.world()) = 3;
    // A best of 1 raised to 3 credits 2, although level 4 lies beyond the count of 3.
    e.world().saveFiles().saveInt(Const::FILELEVEL, "level4", 1);
    win(4);
    EXPECT_EQ(stored(), 3);
    EXPECT_EQ(balance(), 2);
    win(4);
    EXPECT_EQ(balance(), 2) << "the same improvement is not credited twice";
    const auto& list = GameData::getInstance(e.world()).lvStar;
    // The list may end before index 3 or hold a 0 there; either way it has no entry for a level
    // past the count.
    EXPECT_TRUE(list.size() <= 3 || list[3] == 0) << "the list only covers the count";
}

TEST_F(StarRatingTest, TheBalanceStaysWithinItsStoredType) {
    // One below the largest int plus 3 stars would overflow, so the sum stops at INT_MAX. The
    // total has nothing stored and simply goes from 0 to 3.
    e.world().saveFiles().saveInt(Const::FILECOMMON, "ddd1312", INT_MAX - 1);
    win(4);
    EXPECT_EQ(balance(), INT_MAX);
    EXPECT_EQ(total(), 3);
}

// A level file whose earlier contents are unknown would read as no stars, and every replay would
// credit three again: nothing is credited from it.
TEST_F(StarRatingTest, ALevelFileThatCouldNotBeReadCreditsNothing) {
    namespace fs = std::filesystem;
    // damage puts something in place of the level file before the game opens it: a pipe, a folder
    // or JSON that breaks off.
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> damage;
        int storedAfter;  // the level's best read after the win, in a new run
    } cases[] = {
        {"fifo", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, 0},
        {"folder", [](const fs::path& p) { fs::create_directories(p); }, 0},
        {"garbage", [](const fs::path& p) { std::ofstream(p) << "{\"level4\": {\"int\": 3"; }, 3},
    };
    // Taken before the loop, because each round points the world at a folder below this one.
    const fs::path base = e.world().dataFolder().path();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A folder of its own: the stores follow the switch and read it afresh.
        const fs::path folder = base / c.name;
        fs::create_directories(folder);
        engine::DebugLog own;  // the stores made here say what they find on a log of their own
        {
            // Only the star counts are written here. The level file must not exist yet, since
            // mkfifo fails on a path that is taken. The block ends these stores before the damage
            // is done.
            engine::Storage before(own, folder);
            before.saveFiles().saveInt(Const::FILECOMMON, "ddd1312", 10);
        }
        c.damage(folder / Const::FILELEVEL);
        e.world().dataFolder().set(folder);
        e.world().log().clearCaptured();
        // The win still shows its three stars; only the crediting is held back, so the balance
        // stays at 10 and no total appears.
        EXPECT_EQ(win(4), 3);
        EXPECT_EQ(balance(), 10);
        EXPECT_EQ(total(), 0);
        // New stores read what is really on disk, not what the world's own stores hold in memory.
        // Over the garbage file the best of 3 was written; the pipe and the folder read as 0.
        engine::Storage next(own, folder);  // the next run
        EXPECT_EQ(next.saveFiles().loadInt(Const::FILECOMMON, "ddd1312", 0), 10);
        EXPECT_EQ(next.saveFiles().loadInt(Const::FILELEVEL, "level4", 0), c.storedAfter)
            << "the best is kept when it can be";
    }
}

// Stored numbers outside what the game writes (a hand-edited file) are read as absent: a best
// below 0 must not pay for more than three stars, a negative balance must not wrap.
TEST_F(StarRatingTest, StoredNumbersOutsideTheirRangeReadAsAbsent) {
    struct Case {
        const char* name;
        int best, balance, total;  // stored before the win
        int bestAfter, balanceAfter, totalAfter;
        const char* logged;
    } cases[] = {
        {"best at the bottom of int", INT_MIN, 10, 10, 3, 13, 13, "best of level 4 is -2147483648"},
        {"best of -1", -1, 10, 10, 3, 13, 13, "best of level 4 is -1"},
        {"best above three", 7, 10, 10, 3, 13, 13, "best of level 4 is 7, outside 0 to 3"},
        {"negative balance", 1, -5, 10, 3, 2, 12, "star count ddd1312 is -5"},
        {"negative total", 1, 10, INT_MIN, 3, 12, 2, "star count ddd1312T is -2147483648"},
    };
    // Each row overwrites all three numbers, so the rows do not depend on each other. In "negative
    // balance" the best goes from 1 to 3, a gain of 2: the balance of -5 counts as 0 and ends at
    // 2, the total goes from 10 to 12. A best out of range counts as 0 and the gain is 3.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        e.world().saveFiles().saveInt(Const::FILELEVEL, "level4", c.best);
        e.world().saveFiles().saveInt(Const::FILECOMMON, "ddd1312", c.balance);
        e.world().saveFiles().saveInt(Const::FILECOMMON, "ddd1312T", c.total);
        // Without this, a message logged for an earlier row could satisfy the check at the end.
        e.world().log().clearCaptured();
        EXPECT_EQ(win(4), 3);
        EXPECT_EQ(stored(), c.bestAfter);
        EXPECT_EQ(balance(), c.balanceAfter);
        EXPECT_EQ(total(), c.totalAfter);
        EXPECT_TRUE(e.world().log().contains(c.logged));
    }
}

TEST_F(StarRatingTest, WithoutALevelManagerTheDefaultThresholdsRate) {
    panel->levelManager.reset();
    // The board's own thresholds of 4 and 2 would give two stars here and one below; three and two
    // show that the defaults are in use.
    EXPECT_EQ(win(2), 3);
    EXPECT_EQ(win(1), 2);
    EXPECT_TRUE(e.world().log().contains("no level manager"));
}

TEST_F(StarRatingTest, EachStarPopsWithAScaleBounceWhenTheEffectBindsIt) {
    // onStar ties the effect to starShow of the panel, and the images start disabled, so an
    // enabled image and a higher ncstar show that the star has popped.
    load("level4", R"({"objects": [
      {"name": "board", "components": [{"type": "PanelMenu", "fields": {"stars": {"ref": "board/stars"}}}],
       "children": [{"name": "stars", "components": [{"type": "StarEffect", "fields": {
          "interval": 0.1, "stars": [{"ref": "board/stars/a"}, {"ref": "board/stars/b"}],
          "onStar": {"target": {"ref": "board"}, "component": "PanelMenu", "op": "starShow"}}}],
        "children": [{"name": "a", "components": [{"type": "Image", "enabled": false}]},
                     {"name": "b", "components": [{"type": "Image", "enabled": false}]}]}]}]})");
    panel = e.find("board")->getComponent<PanelMenu>();
    engine::GameObject* a = panel->stars->transform().find("a")->gameObject();
    panel->stars->getComponent<StarEffect>()->show(2);
    // Just past the first interval of 0.1 s: one star has popped and the second is still to come.
    e.runSeconds(0.12);
    EXPECT_TRUE(a->getComponent<engine::Image>()->enabled());
    EXPECT_EQ(panel->ncstar, 1);
    float largest = 0;
    // The peak lies in the middle of the bounce, so the scale is sampled after every frame and the
    // largest value kept. The loop also runs long enough for the second star, which ncstar
    // confirms.
    for (int i = 0; i < 70; ++i) {
        e.frame();
        largest = std::max(largest, a->transform().localScale().x);
    }
    EXPECT_NEAR(largest, 2.0f, 0.01f) << "grows to twice its size";
    EXPECT_NEAR(a->transform().localScale().x, 1.0f, 0.01f) << "and settles back";
    EXPECT_EQ(panel->ncstar, 2);
}

using StarWinPanelChangeTest = GameTest;

TEST_F(StarWinPanelChangeTest, ShowsTheEarnedPictureGreyedOnlyWhenItHasOne) {
    load("level2", R"({"objects": [
        {"name": "star0", "components": [{"type": "Image"},
           {"type": "StarWinPanelChange", "fields": {"star": {"asset": "sprites/star_on"}}}]},
        {"name": "star1", "components": [{"type": "Image"}, {"type": "StarWinPanelChange"}]}]})");
    auto* on = e.find("star0")->getComponent<StarWinPanelChange>();
    auto* none = e.find("star1")->getComponent<StarWinPanelChange>();
    on->change();
    none->change();
    auto* img = e.find("star0")->getComponent<engine::Image>();
    EXPECT_EQ(img->sprite(), on->star);
    // Each colour channel is halved while alpha stays 1, so the picture turns grey and not
    // transparent.
    EXPECT_EQ(img->color, (engine::Color{0.5f, 0.5f, 0.5f, 1}));
    auto* plain = e.find("star1")->getComponent<engine::Image>();
    // Without a star picture change() touches neither the sprite nor the colour.
    EXPECT_EQ(plain->sprite(), nullptr);
    EXPECT_EQ(plain->color, engine::Color::white());
}

}  // namespace
}  // namespace game::test
