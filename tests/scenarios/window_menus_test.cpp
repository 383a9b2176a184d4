#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "engine/render/texture.hpp"
#include "engine/storage/data_folder.hpp"
#include "engine/storage/player_prefs.hpp"
#include "engine/storage/save_file_store.hpp"
#include "engine/storage/storage.hpp"
#include "game/core/const.hpp"
#include "scenarios/app_level_probe.hpp"
#include "scenarios/app_runner.hpp"
#include "support/stored_progress.hpp"

namespace {

using app_test::TempDir;
using engine::Color;

constexpr int kWidth = 1280, kHeight = 720;

// One window run: mouse moves after the window shows, then a screenshot of the last frame.
struct Screen {
    std::string name;
    double seconds;
    std::vector<std::string> moves;  // xdotool commands after "xdotool", $win is the window
};

// Points in screen pixels with the origin at the bottom left, as X11 wants them (y from the top).
std::string at(float x, float y) {
    return std::to_string(static_cast<int>(x)) + " " +
           std::to_string(static_cast<int>(kHeight - y));
}
std::vector<std::string> click(float x, float y) {
    return {"mousemove --window $win " + at(x, y), "click 1", "sleep 0.6"};
}
std::vector<std::string> drag(float x, float y, float dx) {
    std::vector<std::string> m{"mousemove --window $win " + at(x, y), "mousedown 1", "sleep 0.1"};
    for (int i = 1; i <= 10; ++i) {
        m.push_back("mousemove --window $win " + at(x + dx * i / 10, y));
        m.push_back("sleep 0.1");  // each step in a frame of its own, even on a slow machine
    }
    m.push_back("mouseup 1");
    m.push_back("sleep 0.8");
    return m;
}
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

::testing::AssertionResult near(Color c, Color want) {
    if (std::fabs(c.r - want.r) < 0.08f && std::fabs(c.g - want.g) < 0.08f &&
        std::fabs(c.b - want.b) < 0.08f)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel " << c.r << "," << c.g << "," << c.b;
}
Color pixel(const engine::Texture& t, float x, float y) {
    return t.getPixel(static_cast<int>(x), static_cast<int>(y));
}
Color hex(unsigned v) {
    return {((v >> 16) & 255) / 255.0f, ((v >> 8) & 255) / 255.0f, (v & 255) / 255.0f, 1};
}

// Under Xvfb: the app in a real window from the boot scene, driven by xdotool: Play, a swipe of
// the map list, a map and a level; each screen's last frame is checked by a few pixels.
TEST(WindowMenus, ClicksAndASwipeLeadFromTheMainMenuIntoALevel) {
    if (!app_test::onPath("xvfb-run") || !app_test::onPath("xdotool"))
        GTEST_SKIP() << "xvfb-run or xdotool is not installed";
    TempDir tmp;
    const std::string data = (tmp.path() / "data").string();
    stored_progress::seed(data, [] {
        engine::PlayerPrefs::setInt(game::Const::KEY_LEVEL_PASSED, 9);
        engine::SaveFileStore::saveInt(game::Const::FILELEVEL, "level1", 3);
    });
    const auto play = click(640, 380);
    const std::vector<Screen> screens{
        {"menu", 5, {}},
        {"maps", 8, play},
        // Below the tiles, where no button takes the press.
        {"swiped", 12, play + std::vector<std::string>{"sleep 1"} + drag(900, 150, -500)},
        {"grid", 10, play + click(290, 370)},
        {"level", 13, play + click(290, 370) + click(240, 465)},
    };
    std::ostringstream sh;
    for (const Screen& s : screens) {
        std::string shot = (tmp.path() / (s.name + ".png")).string();
        // Display drivers keep allocations until exit; the sanitizer would call them leaks.
        sh << "SDL_VIDEODRIVER=x11 ASAN_OPTIONS=detect_leaks=0 " << app_test::quote(APP_PATH)
           << " --scene boot --seed 1 --size " << kWidth << "x" << kHeight << " --seconds "
           << s.seconds << " --data-dir " << app_test::quote(data) << " --screenshot "
           << app_test::quote(shot) << " & app=$!\n"
           << "win=$(timeout 30 xdotool search --sync --onlyvisible --name 'Bow and balloons' |"
           << " head -n 1)\n"
           << "if [ -z \"$win\" ]; then echo 'no app window'; kill $app; exit 9; fi\n"
           << "sleep 2.5\n";  // the main menu is up, even on a slow machine
        for (const std::string& m : s.moves)
            sh << (m.rfind("sleep", 0) == 0 ? m : "xdotool " + m) << "\n";
        sh << "wait $app || exit 8\n";
    }
    std::string script = tmp.file("drive.sh", sh.str());
    auto r =
        app_test::runShell("timeout 290 xvfb-run -a -s '-screen 0 " + std::to_string(kWidth) + "x" +
                           std::to_string(kHeight) + "x24' sh " + app_test::quote(script));
    ASSERT_EQ(r.status, 0) << r.output;
    auto shot = [&](const std::string& name) {
        return engine::Texture::loadFile((tmp.path() / (name + ".png")).string());
    };

    auto menu = shot("menu");
    ASSERT_TRUE(menu);
    EXPECT_TRUE(near(pixel(*menu, 640 - 120, 380), hex(0x4dabf7))) << "the Play button";

    auto maps = shot("maps");
    ASSERT_TRUE(maps);
    EXPECT_TRUE(near(pixel(*maps, 290 - 35, 430), hex(0x8ce99a))) << "Meadow's picture";
    EXPECT_TRUE(near(pixel(*maps, 640 - 35, 430), hex(0x4dabf7))) << "Hills' lock";

    auto swiped = shot("swiped");
    ASSERT_TRUE(swiped);
    EXPECT_TRUE(near(pixel(*swiped, 290 - 35, 430), hex(0x4dabf7)))
        << "Snow's lock, where the first page shows Meadow";

    auto grid = shot("grid");
    ASSERT_TRUE(grid);
    EXPECT_TRUE(near(pixel(*grid, 185, 480), hex(0xff922b))) << "level 1 with 3 stars";

    auto level = shot("level");
    ASSERT_TRUE(level);
    auto view = app_test::probeLevel("level1", kWidth, kHeight);
    bool heroShown = false;
    for (const auto& t : view.targets)
        if (t.hero)
            heroShown = static_cast<bool>(near(pixel(*level, t.screen.x, t.screen.y), t.expected));
    EXPECT_TRUE(heroShown) << "level1 shows its hero";
}

}  // namespace
