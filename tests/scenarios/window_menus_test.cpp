#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/storage/data_folder.hpp"
#include "engine/storage/player_prefs.hpp"
#include "engine/storage/save_file_store.hpp"
#include "engine/storage/storage.hpp"
#include "game/core/const.hpp"
#include "scenarios/app_level_probe.hpp"
#include "scenarios/app_runner.hpp"
#include "support/stored_progress.hpp"
#include "support/x_screen.hpp"

namespace {

using app_test::TempDir;
using engine::Color;

constexpr int kWidth = 1280, kHeight = 720;

// Points in window pixels with the origin at the bottom left, as X11 wants them (y from the top).
std::string at(float x, float y) {
    return std::to_string(static_cast<int>(x)) + " " +
           std::to_string(static_cast<int>(kHeight - y));
}

::testing::AssertionResult near(Color c, Color want) {
    if (std::fabs(c.r - want.r) < 0.08f && std::fabs(c.g - want.g) < 0.08f &&
        std::fabs(c.b - want.b) < 0.08f)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel " << c.r << "," << c.g << "," << c.b;
}
Color hex(unsigned v) {
    return {((v >> 16) & 255) / 255.0f, ((v >> 8) & 255) / 255.0f, (v & 255) / 255.0f, 1};
}

// A pixel that tells a screen.
struct Mark {
    float x, y;
    Color colour;
    const char* what;
};

// The app in a real window on a virtual screen, driven by xdotool. Each step waits until the
// screen shows what the last one led to, however slow the machine.
class WindowRun {
  public:
    WindowRun(test_support::XScreen& x, const std::string& data, const std::string& log)
        : x_(x), log_(log) {
        // Display drivers keep allocations until exit; the sanitizer would call them leaks.
        app_ = x_.spawn("env SDL_VIDEODRIVER=x11 ASAN_OPTIONS=detect_leaks=0 " +
                            app_test::quote(APP_PATH) + " --scene boot --seed 1 --size " +
                            std::to_string(kWidth) + "x" + std::to_string(kHeight) +
                            " --data-dir " + app_test::quote(data),
                        log);
        win_ = x_.windowNamed("Bow and balloons");
    }
    bool hasWindow() const { return !win_.empty(); }
    // Waits until the screen shows `m`; says what it saw when it never does.
    ::testing::AssertionResult shows(const Mark& m) {
        if (test_support::XScreen::waitFor([&] { return on(m); }))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << m.what << ": never shown, last " << near(seen(m), m.colour).message() << "\n"
               << log();
    }
    // Clicks (x, y) on the screen that shows `before` until it shows `next`. The game ignores a
    // click while a page still turns, and a turn near its end looks finished: a click the
    // screen did not answer is made again, but only while `before` still shows.
    ::testing::AssertionResult clickUntil(float x, float y, const Mark& before, const Mark& next) {
        return until(before, next, [&] {
            x_.xdotool("mousemove --window " + win_ + " " + at(x, y) + " click 1");
        });
    }
    // A drag paced like a finger, each step a tenth of a second apart, repeated like a click.
    ::testing::AssertionResult dragUntil(float x, float y, float dx, const Mark& before,
                                         const Mark& next) {
        std::string m = "mousemove --window " + win_ + " " + at(x, y) + " mousedown 1 sleep 0.1";
        for (int i = 1; i <= 10; ++i)
            m += " mousemove --window " + win_ + " " + at(x + dx * i / 10, y) + " sleep 0.1";
        return until(before, next, [&] { x_.xdotool(m + " mouseup 1"); });
    }
    int finish() { return x_.finish(app_); }
    std::string log() const { return test_support::XScreen::readFile(log_); }

  private:
    Color seen(const Mark& m) const {
        return x_.pixel(static_cast<int>(m.x), static_cast<int>(m.y));
    }
    bool on(const Mark& m) const { return static_cast<bool>(near(seen(m), m.colour)); }
    template <class F>
    ::testing::AssertionResult until(const Mark& before, const Mark& next, F act) {
        for (int tries = 0; tries < 20 && on(before); ++tries) {
            act();
            if (test_support::XScreen::waitFor([&] { return on(next) || !on(before); }, 5)) break;
        }
        return shows(next);
    }

    test_support::XScreen& x_;
    std::string log_;
    pid_t app_ = -1;
    std::string win_;
};

// From the boot scene: Play, a swipe of the map list, a map and a level, each screen checked by
// a few pixels once it shows.
TEST(WindowMenus, ClicksAndASwipeLeadFromTheMainMenuIntoALevel) {
    if (!app_test::onPath("Xvfb") || !app_test::onPath("xdotool"))
        GTEST_SKIP() << "Xvfb or xdotool is not installed";
    TempDir tmp;
    const std::string data = (tmp.path() / "data").string();
    stored_progress::seed(data, [](engine::Storage& s) {
        s.prefs().setInt(game::Const::KEY_LEVEL_PASSED, 9);
        s.saveFiles().saveInt(game::Const::FILELEVEL, "level1", 3);
    });
    test_support::XScreen x(kWidth, kHeight);
    ASSERT_TRUE(x.started()) << x.why();
    const auto view = app_test::probeLevel("level1", kWidth, kHeight);

    const Mark menu{640 - 120, 380, hex(0x4dabf7), "the Play button"};
    const Mark maps{290 - 35, 430, hex(0x8ce99a), "Meadow's picture"};
    const Mark grid{200, 505, hex(0xff922b), "level 1 with 3 stars, first of the grid of ten"};
    {
        WindowRun run(x, data, (tmp.path() / "swipe.log").string());
        ASSERT_TRUE(run.hasWindow()) << run.log();
        ASSERT_TRUE(run.shows(menu));
        ASSERT_TRUE(run.clickUntil(640, 380, menu, maps));
        EXPECT_TRUE(run.shows({640 - 35, 430, hex(0x4dabf7), "Hills' lock"}));
        // Below the tiles, where no button takes the press.
        EXPECT_TRUE(run.dragUntil(
            900, 150, -500, maps,
            {290 - 35, 430, hex(0x4dabf7), "Snow's lock, where the first page shows Meadow"}));
        EXPECT_EQ(run.finish(), 0) << run.log();
    }
    {
        WindowRun run(x, data, (tmp.path() / "level.log").string());
        ASSERT_TRUE(run.hasWindow()) << run.log();
        ASSERT_TRUE(run.shows(menu));
        ASSERT_TRUE(run.clickUntil(640, 380, menu, maps));
        ASSERT_TRUE(run.clickUntil(290, 370, maps, grid));
        const app_test::Target* hero = nullptr;
        for (const auto& t : view.targets)
            if (t.hero && !hero) hero = &t;
        ASSERT_NE(hero, nullptr) << "level1 has no hero";
        EXPECT_TRUE(run.clickUntil(
            240, 480, grid, {hero->screen.x, hero->screen.y, hero->expected, "level1's hero"}));
        EXPECT_EQ(run.finish(), 0) << run.log();
    }
}

}  // namespace
