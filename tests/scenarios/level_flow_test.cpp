/*
 * Follows progress from a won level into storage, on to the next scene and into a later run.
 * Inside the test process, levels are won by the touch script or by popping the balloons, and the
 * board's next button is then tapped through the input system. The remaining tests start the app
 * as a separate process and use its data folder, exit status and output, including folders
 * prepared so that saving fails. Timing matters throughout: progress is saved about 1 s after the
 * win and the stars about 2.2 s after it, so checks and taps must wait for those moments.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>

#include "engine/core/debug_log.hpp"
#include "engine/input/input.hpp"
#include "engine/input/touch_script.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/texture.hpp"
#include "engine/storage/data_folder.hpp"
#include "engine/storage/player_prefs.hpp"
#include "engine/storage/save_file_store.hpp"
#include "engine/time/time.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "game/audio/game_manager.hpp"
#include "game/core/const.hpp"
#include "game/core/game_data.hpp"
#include "game/core/game_test_fixture.hpp"
#include "game/core/map_manager.hpp"
#include "game/level/main_script.hpp"
#include "game/objects/balloon_evil.hpp"
#include "scenarios/app_runner.hpp"

namespace {

using engine::PlayerPrefs;
using engine::SaveFileStore;
using game::Const;
using game::GameData;
using game::MainScript;

const std::string kWinScript = std::string(CONTENT_DIR) + "/input/level1_win.txt";

// The content's own scenes, played from level to level.
class LevelFlow : public game::test::GameTest {
  protected:
    void SetUp() override { GameTest::SetUp(); }
    // Runs frames until `done` holds, at most `limit` seconds; false when it never did.
    bool runUntil(const std::function<bool()>& done, double limit) {
        // Time is counted as a sixtieth of a second per frame, so a limit of 1 allows about 60
        // frames. The condition is asked before each frame and once more after the last, so one
        // met by the final frame still counts.
        for (double t = 0; t < limit; t += 1.0 / 60) {
            if (done()) return true;
            e.frame();
        }
        return done();
    }
    // A tap on a widget's middle, through the input and the UI as a finger would.
    void tap(engine::GameObject* widget) {
        // A failed assertion here returns from tap alone: the failure is recorded, but the calling
        // test goes on.
        ASSERT_NE(widget, nullptr);
        auto* rt = engine::RectTransform::of(widget);
        ASSERT_NE(rt, nullptr);
        engine::Vec2 at = rt->screenRect().center();
        // Press and release are pushed in separate frames, so the UI sees the widget held down
        // before it is let go.
        e.system<engine::Input>()->push(engine::InputEvent::down(at));
        e.frame();
        e.system<engine::Input>()->push(engine::InputEvent::up(at));
        e.frame();
    }
    // Pops every balloon through its own operation, as an arrow would.
    void popAll() {
        // Objects tagged "enemy" without a BalloonEvil component are passed over.
        for (engine::GameObject* b : e.findGameObjectsWithTag("enemy"))
            if (auto* evil = b->getComponent<game::BalloonEvil>()) evil->forceDestroy();
    }
    // Wins the running level by popping its balloons and waits until the board is rated.
    void winByPopping() {
        popAll();
        ASSERT_TRUE(runUntil([&] { return MainScript::isWin(e.world()); }, 10));
        // The stars are stored between 2.1 and 2.3 s after the win, as the first test below pins
        // down, so 2.4 s is just past the rating.
        e.runSeconds(2.4);
        // A level that ends in slow motion shows its board later.
        runUntil([&] { return board("btnNext") != nullptr; }, 10);
    }
    // Gives null while find reaches no such child, which winByPopping uses as its sign that the
    // board is not up yet.
    engine::GameObject* board(const std::string& child) {
        return e.find("UICanvas/scorePanel/panelboard/" + child);
    }
    std::string scene() { return e.scenes().activeSceneName(); }
    // A key that was never saved reads as 0.
    int common(const std::string& key) {
        return e.world().saveFiles().loadInt(Const::FILECOMMON, key, 0);
    }
};

TEST_F(LevelFlow, Level1WonByTouchIsSavedRatedAndLeadsToLevel2AndSurvivesARestart) {
    ASSERT_TRUE(e.scenes().loadNow("level1"));
    ASSERT_EQ(e.scenes().lastLoadErrors(), 0);
    engine::TouchScript script = engine::TouchScript::load(kWinScript);
    ASSERT_TRUE(script.ok());
    ASSERT_TRUE(e.system<engine::Input>()->play(script));
    ASSERT_TRUE(runUntil([&] { return MainScript::isWin(e.world()); }, 10))
        << "the touch script wins";
    EXPECT_FALSE(MainScript::isFail(e.world()));
    // Taken at the moment of the win, because the expected stars are worked out from it further
    // down.
    const int arrowsLeft = GameData::getInstance(e.world()).nAnmu;

    // The two waits bracket the save: nothing at 0.9 s, stored by 1.1 s.
    e.runSeconds(0.9);
    EXPECT_FALSE(e.world().prefs().hasKey("levelPassed")) << "not saved before 1 s";
    e.runSeconds(0.2);
    EXPECT_EQ(e.world().prefs().getInt("levelPassed"), 1);
    EXPECT_TRUE(e.world().prefs().hasKey("levelScore_1"));
    // The default of -1 tells a stored score of 0 from a missing key.
    EXPECT_EQ(e.world().prefs().getInt("levelScore_1", -1), 0);

    e.runSeconds(1.0);  // 2.1 s after the win
    EXPECT_FALSE(e.world().saveFiles().keyExists(Const::FILELEVEL, "level1")) << "not rated yet";
    e.runSeconds(0.2);
    // The script's two arrows out of six leave four, which gives 3 stars; two or three left would
    // give 2, and fewer would give 1.
    const int stars = arrowsLeft >= 4 ? 3 : arrowsLeft >= 2 ? 2 : 1;  // level1's thresholds
    EXPECT_EQ(e.world().saveFiles().loadInt(Const::FILELEVEL, "level1"), stars);
    // Level1 is the one level rated in this store so far, so both values equal its stars.
    EXPECT_EQ(common("ddd1312"), stars);
    EXPECT_EQ(common("ddd1312T"), stars);
    EXPECT_EQ(GameData::getInstance(e.world()).cLevelStar, stars);

    engine::GameObject* next = board("btnNext");
    ASSERT_NE(next, nullptr) << "the board's first button is the next button now";
    tap(next);
    // Read straight after the tap, while level1 is still loaded; once the scene changes, the
    // button must not be touched.
    EXPECT_EQ(next->transform().find("Text")->gameObject()->getComponent<engine::Text>()->text,
              "Loading");
    ASSERT_TRUE(runUntil([&] { return scene() == "level2"; }, 1));
    EXPECT_EQ(GameData::getInstance(e.world()).cLevel, 2);
    e.frame();
    EXPECT_FALSE(MainScript::isWin(e.world())) << "the new level starts afresh";

    // A new run over the same files sees the progress: level1 shows its earned stars. The stores
    // read a folder they are switched to afresh, so the files are copied to one.
    const std::filesystem::path played = e.world().dataFolder().path();
    const std::filesystem::path restarted = played.string() + "-restarted";
    std::filesystem::copy(played, restarted, std::filesystem::copy_options::recursive);
    newRun(restarted);
    e.scenes().loadNow("level1");
    e.frame();
    // Loaded from the new run's world, so that it can be compared with the sprites its images
    // hold.
    auto earned = engine::Sprite::load(e.world(), "sprites/star_on");
    for (int i = 0; i < 3; ++i) {
        auto* image = e.find("star" + std::to_string(i))->getComponent<engine::Image>();
        // Checks both ways: with 2 stars, star0 and star1 must show the earned picture and star2
        // must not.
        EXPECT_EQ(image->sprite() == earned, i < stars) << "star" << i;
    }
    EXPECT_EQ(e.world().prefs().getInt("levelPassed"), 1);
}

TEST_F(LevelFlow, NextFollowsTheMapsOfTheCatalogue) {
    struct Case {
        const char* level;
        bool secondMapOpen;
        const char* nextScene;  // nothing: the end-of-levels popup
        int llvvpp;
    };
    // The menu scene brings in the MapManager. The reference to its Maps is used across the level
    // loads below, so the manager has to outlive those scene changes.
    ASSERT_TRUE(e.scenes().loadNow("MainMenu"));
    ASSERT_TRUE(game::MapManager::instance(e.world()));
    // The last catalogued level ends the game.
    const auto& maps = game::MapManager::instance(e.world())->Maps;
    // Ends on the last map in catalogue order that is not still coming; its level_To is the game's
    // final level.
    const game::MapManager::MapItem* last = nullptr;
    for (const auto& m : maps)
        if (!m.isComing()) last = &m;
    ASSERT_NE(last, nullptr);
    ASSERT_EQ(GameData::totalLevel(e.world()), last->level_To);
    // The last case keeps a pointer into this string, so it must stay alive and unchanged until
    // the loop ends.
    const std::string lastLevel = "level" + std::to_string(last->level_To);
    // Level2 lies inside a map and leads to level3. Level10 ends the first map: with the second
    // closed it leads to the level menu, with it open to level11. Level20 ends the second map
    // while the third is closed, so it leads to the menu as well. The final level has nowhere to
    // go and shows the popup. The cases share one run and its stored prefs, so their order
    // matters.
    for (const Case& c :
         {Case{"level2", false, "level3", 2}, Case{"level10", false, "LevelMenu", 2},
          Case{"level10", true, "level11", 10}, Case{"level20", true, "LevelMenu", 10},
          Case{lastLevel.c_str(), true, nullptr, 10}}) {
        SCOPED_TRACE(c.level);
        game::MapManager::instance(e.world())->Maps[1].isUnlock = c.secondMapOpen;
        // Maps from the third on are open for the final level's case alone. The comparison is by
        // text, since lastLevel is a std::string.
        for (size_t i = 2; i < maps.size(); ++i)
            game::MapManager::instance(e.world())->Maps[i].isUnlock = c.level == lastLevel;
        ASSERT_TRUE(e.scenes().loadNow(c.level));
        ASSERT_EQ(e.scenes().lastLoadErrors(), 0);
        e.frame();
        winByPopping();
        ASSERT_NE(board("btnNext"), nullptr);
        tap(board("btnNext"));
        if (c.nextScene) {
            EXPECT_TRUE(runUntil([&] { return scene() == c.nextScene; }, 1));
        } else {
            // An instantiated object's name carries the "(Clone)" suffix, so the lookup has to
            // include it.
            engine::GameObject* popup = e.find("UICanvas/DialogConfirm(Clone)");
            ASSERT_NE(popup, nullptr);
            bool titled = false;
            // One matching text anywhere under the popup is enough.
            for (auto* t : popup->getComponentsInChildren<engine::Text>())
                titled = titled || t->text == "New Levels coming";
            EXPECT_TRUE(titled);
            EXPECT_EQ(scene(), lastLevel);
        }
        EXPECT_EQ(e.world().prefs().getInt("llvvpp", -1), c.llvvpp);
    }
    // The advances are level2 to level3 and level10 to level11; the other three cases end at the
    // menu or the popup. The stored value is expected to be one above that number.
    EXPECT_EQ(e.world().prefs().getInt("COUNT_WIN"), 3) << "two advances counted";
}

TEST_F(LevelFlow, ProgressWonInOneAppRunIsThereInTheNext) {
    app_test::TempDir tmp;
    std::string data = (tmp.path() / "data").string();
    // The script wins within 7 s and the stars follow within 2.3 s, so 11 s leaves room for both
    // to be written before the app exits.
    auto first = app_test::runApp({"--headless", "--scene", "level1", "--seconds", "11", "--input",
                                   kWinScript, "--data-dir", data});
    ASSERT_EQ(first.status, 0) << first.output;
    EXPECT_NE(first.output.find("ballon killed : 0"), std::string::npos) << first.output;

    // The second run shows level1's earned stars in its first frame.
    std::string shot = (tmp.path() / "second.png").string();
    // No input is given and just two frames run, so stars in the picture can only come from the
    // first run's files.
    auto second = app_test::runApp({"--headless", "--scene", "level1", "--frames", "2",
                                    "--data-dir", data, "--screenshot", shot});
    ASSERT_EQ(second.status, 0) << second.output;
    engine::DebugLog log;
    auto png = engine::Texture::loadFile(log, shot);
    ASSERT_TRUE(png);
    // The middle star of the top bar: the earned picture, greyed by half.
    engine::Color c = png->getPixel(640, 720 - 44);
    // Half of 252, 196 and 25 out of 255 is about 0.49, 0.38 and 0.05; the tolerance of 0.06
    // allows some 15 steps of 255 per channel.
    EXPECT_NEAR(c.r, 252 / 255.0f * 0.5f, 0.06f);
    EXPECT_NEAR(c.g, 196 / 255.0f * 0.5f, 0.06f);
    EXPECT_NEAR(c.b, 25 / 255.0f * 0.5f, 0.06f);

    // Reads the files directly, independently of what the app drew.
    engine::Storage stored(log, data);
    EXPECT_EQ(stored.prefs().getInt("levelPassed"), 1);
    EXPECT_GE(stored.saveFiles().loadInt(Const::FILELEVEL, "level1"), 1);
}

// A win whose stars cannot be stored ends the run with status 3, whoever rolled the step back;
// a journal that cannot be read stays where it is.
TEST(LevelFlowStorage, AWinThatCannotBeStoredEndsTheRunWithAFailingStatus) {
    namespace fs = std::filesystem;
    // Each case puts something other than a regular file where the store expects one, before the
    // app starts, and names the log text that must explain the failure.
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> damage;
        const char* logged;
    } cases[] = {
        {"a folder as the common save file",
         [](const fs::path& d) { fs::create_directories(d / Const::FILECOMMON); }, "not saved"},
        {"a fifo as the common save file",
         [](const fs::path& d) { ASSERT_EQ(::mkfifo((d / Const::FILECOMMON).c_str(), 0600), 0); },
         "not saved"},
        {"a journal that cannot be read",
         [](const fs::path& d) { fs::create_directories(d / SaveFileStore::kJournalName); },
         "the journal of an unfinished save cannot be read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app_test::TempDir tmp;
        const fs::path data = tmp.path() / "data";
        // The folder must exist before the damage is done, as mkfifo does not create parent
        // folders.
        fs::create_directories(data);
        c.damage(data);
        auto run = app_test::runApp({"--headless", "--scene", "level1", "--seconds", "11",
                                     "--input", kWinScript, "--data-dir", data.string()});
        // Both are needed: the status shows that the run failed, the log line that it failed for
        // the intended reason.
        EXPECT_EQ(run.status, 3) << run.output;
        EXPECT_NE(run.output.find(c.logged), std::string::npos) << run.output;
    }
    app_test::TempDir tmp;
    const fs::path journal = tmp.path() / SaveFileStore::kJournalName;
    fs::create_directories(journal);
    // A short run without a win, whose status is ignored: what counts is that starting up over an
    // unreadable journal does not remove it.
    app_test::runApp(
        {"--headless", "--scene", "level1", "--frames", "5", "--data-dir", tmp.path().string()});
    EXPECT_TRUE(fs::is_directory(journal)) << "left in place";
}

}  // namespace
