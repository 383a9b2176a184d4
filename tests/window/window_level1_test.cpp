#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/core/debug_log.hpp"
#include "engine/render/texture.hpp"
#include "engine/storage/player_prefs.hpp"
#include "game/core/const.hpp"
#include "scenarios/app_level_probe.hpp"
#include "scenarios/app_runner.hpp"
#include "support/stored_progress.hpp"
#include "support/x_screen.hpp"

namespace {

using namespace engine;
using app_test::runApp;
using app_test::TempDir;

constexpr int kWidth = 1280, kHeight = 720;
constexpr double kFirstShot = 1.0, kShotGap = 2.5;
constexpr float kReach = 4.5f;  // pointer distance from the hero in world units: full power

// One drag: press on the hero, pull to a point, release there (the arrow flies that way).
struct Shot {
    Vec2 from, to;            // screen pixels, origin bottom-left
    app_test::Target pops{};  // the balloon it pops
};

Vec2 aimPoint(const app_test::Target& hero, const app_test::Target& at, float ppu,
              float raiseDegrees) {
    Vec2 d = (at.screen - hero.screen).xy();
    float a = std::atan2(d.y, d.x) + raiseDegrees * kDeg2Rad;
    return hero.screen.xy() + Vec2{std::cos(a), std::sin(a)} * (kReach * ppu);
}

std::string touchScript(const std::vector<Shot>& shots) {
    std::ostringstream s;
    for (size_t i = 0; i < shots.size(); ++i) {
        double t = kFirstShot + kShotGap * static_cast<double>(i);
        const Shot& k = shots[i];
        s << t << " down " << k.from.x << " " << k.from.y << "\n"
          << t + 0.1 << " move " << k.to.x << " " << k.to.y << "\n"
          << t + 0.3 << " up " << k.to.x << " " << k.to.y << "\n";
    }
    return s.str();
}

// The level's progress as the running app has stored it so far.
bool levelOneWon(const std::string& dataDir, const std::string& snapshotDir) {
    bool won = false;
    stored_progress::readWhileWritten(dataDir, snapshotDir, [&](Storage& stored) {
        won = stored.prefs().getInt(game::Const::KEY_LEVEL_PASSED, 0) >= 1 ||
              stored.prefs().hasKey(game::Const::levelScoreKey(1));
    });
    return won;
}

bool shows(Color c, const app_test::Target& t) {
    return std::fabs(c.r - t.expected.r) < 0.06f && std::fabs(c.g - t.expected.g) < 0.06f &&
           std::fabs(c.b - t.expected.b) < 0.06f;
}

// Finds, headless and repeatably, one drag per balloon that pops it: straight at it, then a
// little higher each try to allow for the drop.
std::vector<Shot> findWinningShots(const app_test::LevelView& view, const app_test::Target& hero,
                                   std::string& why) {
    TempDir tmp;
    std::vector<Shot> shots;
    for (const auto& balloon : view.targets) {
        if (balloon.hero) continue;
        bool popped = false;
        for (float raise : {0.0f, 3.0f, 6.0f, 9.0f, 12.0f, 16.0f, 20.0f, -3.0f}) {
            std::vector<Shot> tryShots = shots;
            tryShots.push_back(
                {hero.screen.xy(), aimPoint(hero, balloon, view.pixelsPerUnit, raise), balloon});
            std::string script = tmp.file("try.txt", touchScript(tryShots));
            std::string shotFile = (tmp.path() / "try.png").string();
            double seconds = kFirstShot + kShotGap * static_cast<double>(tryShots.size()) + 0.5;
            auto r = runApp({"--headless", "--scene", "level1", "--seed", "1", "--data-dir",
                             (tmp.path() / "data").string(), "--input", script, "--seconds",
                             std::to_string(seconds), "--screenshot", shotFile});
            engine::DebugLog log;
            auto png = r.status == 0 ? Texture::loadFile(log, shotFile) : nullptr;
            if (png && !shows(png->getPixel(static_cast<int>(balloon.screen.x),
                                            static_cast<int>(balloon.screen.y)),
                              balloon)) {
                shots = tryShots;
                popped = true;
                break;
            }
        }
        if (!popped) {
            why = "no straight drag from the hero pops " + balloon.name;
            return {};
        }
    }
    return shots;
}

// On a virtual screen: the app in a real window on level1, the mouse driven by xdotool. The drags
// that win are first found headless; the window must then win with the same drags by mouse.
TEST(WindowLevel1, DraggingOnTheHeroWithTheMouseWinsTheLevel) {
    if (!app_test::onPath("Xvfb") || !app_test::onPath("xdotool"))
        GTEST_SKIP() << "Xvfb or xdotool is not installed";

    auto view = app_test::probeLevel("level1", kWidth, kHeight);
    const app_test::Target* hero = nullptr;
    int balloons = 0;
    for (const auto& t : view.targets) {
        if (t.hero && !hero) hero = &t;
        balloons += !t.hero;
    }
    ASSERT_NE(hero, nullptr) << "level1 has no hero";
    ASSERT_GT(balloons, 0) << "level1 has no balloons";

    std::string why;
    std::vector<Shot> shots = findWinningShots(view, *hero, why);
    ASSERT_FALSE(shots.empty()) << why;

    TempDir tmp;
    std::string data = (tmp.path() / "data").string();
    std::string shotFile = (tmp.path() / "window.png").string();
    test_support::XScreen x(kWidth, kHeight);
    ASSERT_TRUE(x.started()) << x.why();
    const std::string log = (tmp.path() / "app.log").string();
    // Display drivers and D-Bus keep allocations until exit; the sanitizer would call them leaks.
    // The tests run with SDL's off-screen video driver; this app needs the X server's.
    pid_t app =
        x.spawn("env SDL_VIDEODRIVER=x11 ASAN_OPTIONS=detect_leaks=0 " + app_test::quote(APP_PATH) +
                    " --scene level1 --seed 1 --size " + std::to_string(kWidth) + "x" +
                    std::to_string(kHeight) + " --data-dir " + app_test::quote(data) +
                    " --screenshot " + app_test::quote(shotFile),
                log);
    auto appLog = [&] { return test_support::XScreen::readFile(log); };
    const std::string win = x.windowNamed("Bow and balloons");
    ASSERT_FALSE(win.empty()) << appLog();
    auto onScreen = [&](const app_test::Target& t) {
        return shows(x.pixel(static_cast<int>(t.screen.x), static_cast<int>(t.screen.y)), t);
    };
    // Popped: no pixel of its colour left around where it was. A balloon that sways, or an
    // arrow over its middle, still leaves some.
    auto gone = [&](const app_test::Target& t) {
        for (int dy = -40; dy <= 40; dy += 8)
            for (int dx = -40; dx <= 40; dx += 8) {
                app_test::Target near = t;
                near.screen.x += static_cast<float>(dx);
                near.screen.y += static_cast<float>(dy);
                if (onScreen(near)) return false;
            }
        return true;
    };
    ASSERT_TRUE(test_support::XScreen::waitFor([&] { return onScreen(*hero); }))
        << "the level never shows its hero\n"
        << appLog();

    // X11 counts y from the top of the window.
    auto x11 = [&](Vec2 p) {
        return " mousemove --window " + win + " " + std::to_string(static_cast<int>(p.x)) + " " +
               std::to_string(static_cast<int>(kHeight - p.y));
    };
    // A window's game clock is the wall clock: each drag starts when the headless run made it,
    // counted from the first frame that shows the level, and only once the balloon of the drag
    // before is gone from the screen.
    const auto shown = std::chrono::steady_clock::now();
    for (size_t i = 0; i < shots.size(); ++i) {
        const Shot& s = shots[i];
        std::this_thread::sleep_until(
            shown +
            std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                std::chrono::duration<double>(kFirstShot + kShotGap * static_cast<double>(i))));
        x.xdotool(x11(s.from) + " mousedown 1 sleep 0.15" + x11((s.from + s.to) * 0.5f) +
                  " sleep 0.1" + x11(s.to) + " sleep 0.15 mouseup 1");
        ASSERT_TRUE(test_support::XScreen::waitFor([&] { return gone(s.pops); }))
            << s.pops.name << " never pops\n"
            << appLog();
    }
    const std::string snapshot = (tmp.path() / "read").string();
    EXPECT_TRUE(test_support::XScreen::waitFor([&] { return levelOneWon(data, snapshot); }))
        << appLog();
    EXPECT_EQ(x.finish(app), 0) << appLog();
    engine::DebugLog shotLog;
    auto png = Texture::loadFile(shotLog, shotFile);
    ASSERT_TRUE(png) << "the window run left no screenshot";
    EXPECT_EQ(png->width(), kWidth);
}

}  // namespace
