#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "engine/core/debug_log.hpp"
#include "engine/render/texture.hpp"
#include "engine/storage/data_folder.hpp"
#include "engine/storage/player_prefs.hpp"
#include "engine/storage/save_file_store.hpp"
#include "engine/storage/storage.hpp"
#include "game/core/const.hpp"
#include "scenarios/app_runner.hpp"

namespace {

using app_test::runApp;
using app_test::TempDir;
using engine::PlayerPrefs;
using engine::SaveFileStore;
using game::Const;

// Screen points (pixels, origin bottom-left) of the content's menus on a 1280x720 screen.
constexpr float kPlayX = 640, kPlayY = 380;      // main menu: Play
constexpr float kTileY = 370;                    // level menu: a row of tiles or level buttons
constexpr float kTileX[] = {290, 640, 990};      // the three tiles of a map page
constexpr float kLevel1X = 240, kLevel1Y = 465;  // the first level button of a page
constexpr float kYesX = 510, kYesY = 250;        // a popup's Yes
constexpr float kContinueX = 1140, kContinueY = 70;

// A touch script written as the player's moves, with times in seconds from the start.
class Script {
  public:
    Script& tap(double t, float x, float y) {
        s_ << t << " down " << x << " " << y << "\n" << t + 0.05 << " up " << x << " " << y << "\n";
        return *this;
    }
    // A horizontal drag of `dx` pixels in `steps` moves over `seconds`.
    Script& swipe(double t, float x, float y, float dx, int steps = 10, double seconds = 0.3) {
        s_ << t << " down " << x << " " << y << "\n";
        for (int i = 1; i <= steps; ++i)
            s_ << t + seconds * i / steps << " move " << x + dx * i / steps << " " << y << "\n";
        s_ << t + seconds + 0.02 << " up " << x + dx << " " << y << "\n";
        return *this;
    }
    Script& back(double t) {
        s_ << t << " key back\n";
        return *this;
    }
    std::string text() const { return s_.str(); }

  private:
    std::ostringstream s_;
};

// The stores of a data folder the app left (or will read), flushed when done.
class Stored {
  public:
    explicit Stored(const std::string& dir) : storage_(log_, dir) {}
    ~Stored() { storage_.flushAll(); }
    engine::PlayerPrefs& prefs() { return storage_.prefs(); }
    engine::SaveFileStore& saveFiles() { return storage_.saveFiles(); }

  private:
    engine::DebugLog log_;
    engine::Storage storage_;
};

struct AppRun {
    app_test::RunResult result;
    std::shared_ptr<engine::Texture> shot;
};

AppRun play(const TempDir& tmp, const std::string& name, const Script& script, double seconds) {
    std::string input = tmp.file(name + ".txt", script.text() + "# end\n");
    std::string shot = (tmp.path() / (name + ".png")).string();
    AppRun r;
    r.result = runApp({"--headless", "--scene", "boot", "--seed", "3", "--seconds",
                       std::to_string(seconds), "--input", input, "--data-dir",
                       (tmp.path() / "data").string(), "--screenshot", shot});
    engine::DebugLog log;
    r.shot = engine::Texture::loadFile(log, shot);
    return r;
}

float red(const AppRun& r, float x, float y) {
    return r.shot ? r.shot->getPixel(static_cast<int>(x), static_cast<int>(y)).r : -1;
}

// From the boot scene through the real input path: the first run, the level menu with a swipe
// and an unlock, a level through the loading screen, Continue, and Back out of the app.
TEST(MenuFlow, FromTheBootSceneThroughTheMenusIntoLevelsAndOut) {
    TempDir tmp;
    const std::string data = (tmp.path() / "data").string();

    // A first run goes straight into level 1.
    AppRun first = play(tmp, "first", Script(), 3);
    ASSERT_EQ(first.result.status, 0) << first.result.output;
    EXPECT_NE(first.result.output.find("ballon total"), std::string::npos) << first.result.output;

    // Progress as after thirty levels, with 50 stars to spend.
    {
        Stored s(data);
        s.prefs().setInt(Const::KEY_LEVEL_PASSED, 30);
        s.prefs().setInt(Const::KEY_LVPAS, 2);
        s.saveFiles().saveInt(Const::FILECOMMON, Const::KEY_STAR, 50);
        s.saveFiles().saveInt(Const::FILELEVEL, "level1", 3);
    }

    // Play, swipe to the second map page, open "Snow" (20 stars) and choose its first level.
    AppRun unlock = play(tmp, "unlock",
                         Script()
                             .tap(0.8, kPlayX, kPlayY)
                             .swipe(1.5, 900, kTileY, -500)
                             .tap(2.6, kTileX[0], kTileY)
                             .tap(3.4, kYesX, kYesY)
                             .tap(4.4, kLevel1X, kLevel1Y),
                         8);
    ASSERT_EQ(unlock.result.status, 0) << unlock.result.output;
    EXPECT_NE(unlock.result.output.find("ballon total"), std::string::npos)
        << "a level scene runs: " << unlock.result.output;
    {
        Stored s(data);
        EXPECT_EQ(s.saveFiles().loadInt(Const::FILECOMMON, Const::KEY_STAR, -1), 30);
        EXPECT_TRUE(s.saveFiles().loadBool(Const::FILEMAP, "4unlock", false));
        EXPECT_EQ(s.prefs().getInt(Const::KEY_CURRENT_PAGE), 1);
        EXPECT_EQ(s.prefs().getString(Const::KEY_SCENE_NEXT), "level31");
        EXPECT_EQ(s.prefs().getInt(Const::KEY_MAPID), 4);
    }

    // A restart: the level menu reopens on the second page with "Snow" open (no lock on it).
    AppRun again = play(tmp, "again", Script().tap(0.8, kPlayX, kPlayY), 2.5);
    ASSERT_EQ(again.result.status, 0) << again.result.output;
    EXPECT_GT(red(again, kTileX[0] - 35, kTileY + 60), 0.6f) << "the Snow picture, not the lock";
    EXPECT_LT(red(again, kTileX[2] - 35, kTileY + 60), 0.45f) << "coming soon keeps its lock";

    // Continue starts the level after the one last advanced from.
    AppRun cont = play(tmp, "continue",
                       Script().tap(0.8, kPlayX, kPlayY).tap(2.0, kContinueX, kContinueY), 6);
    ASSERT_EQ(cont.result.status, 0) << cont.result.output;
    EXPECT_NE(cont.result.output.find("ballon total"), std::string::npos) << cont.result.output;
    {
        Stored s(data);
        EXPECT_EQ(s.prefs().getString(Const::KEY_SCENE_NEXT), "level3");
    }

    // Back: the grid, the map list, the main menu, then the question; Yes leaves with status 0.
    AppRun out = play(tmp, "out",
                      Script()
                          .tap(0.8, kPlayX, kPlayY)
                          .tap(1.6, kTileX[0], kTileY)  // "Snow", on the stored page
                          .back(2.2)
                          .back(2.6)
                          .back(5.0)
                          .tap(5.8, kYesX, kYesY),
                      60);
    ASSERT_EQ(out.result.status, 0) << out.result.output;
    EXPECT_NE(out.result.output.find("the player leaves the app"), std::string::npos)
        << out.result.output;
    {
        Stored s(data);
        EXPECT_EQ(s.prefs().getString(Const::KEY_SCENE_NEXT), "MainMenu");
    }
}

}  // namespace
