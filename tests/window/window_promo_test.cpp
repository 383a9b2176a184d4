#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "engine/storage/data_folder.hpp"
#include "engine/storage/player_prefs.hpp"
#include "engine/storage/storage.hpp"
#include "game/core/const.hpp"
#include "scenarios/app_runner.hpp"
#include "support/loopback_server.hpp"
#include "support/stored_progress.hpp"
#include "support/x_screen.hpp"

namespace {

using app_test::TempDir;

constexpr int kWidth = 1280, kHeight = 720;
// The main menu's first two strip slots (content/scenes/MainMenu.json), origin bottom-left.
constexpr int kSlotX[2] = {640 - 240, 640 - 80};
constexpr int kIconY = 360 - 230 + 18;

// On a virtual screen, the main menu in a real window with a loopback list server: the strip shows
// the served icons, and clicking a slot hands the store link to the desktop's opener, which a
// stand-in on PATH records; the slot whose package is malformed opens nothing.
TEST(WindowPromo, ClickingAStripSlotOpensItsStoreLinkInTheBrowser) {
    if (!app_test::onPath("Xvfb") || !app_test::onPath("xdotool"))
        GTEST_SKIP() << "Xvfb or xdotool is not installed";
    test_support::LoopbackServer server;
    server.serve("/red.png", test_support::pngBytes(8, 8, {1, 0, 0, 1}), "image/png");
    server.serve("/green.png", test_support::pngBytes(8, 8, {0, 1, 0, 1}), "image/png");
    ASSERT_TRUE(server.start());
    server.serve(
        "/base/game1.txt",
        R"({"appsads":[{"id":1,"name1":"Good","packageName":"com.maker.good","icon":")" +
            server.url("/red.png") +
            R"(","priority":1},{"id":2,"name1":"Bad","packageName":"com.maker.x; rm","icon":")" +
            server.url("/green.png") + R"(","priority":2}]})");

    TempDir tmp;
    const std::string data = (tmp.path() / "data").string();
    stored_progress::seed(
        data, [](engine::Storage& s) { s.prefs().setInt(game::Const::KEY_LEVEL_PASSED, 9); });
    const std::string opened = (tmp.path() / "opened.txt").string();
    tmp.file("bin/xdg-open", "#!/bin/sh\necho \"$@\" >> " + app_test::quote(opened) + "\n");
    std::filesystem::permissions(tmp.path() / "bin/xdg-open", std::filesystem::perms::owner_all);
    test_support::XScreen x(kWidth, kHeight);
    ASSERT_TRUE(x.started()) << x.why();
    const std::string log = (tmp.path() / "app.log").string();
    // Display drivers keep allocations until exit; the sanitizer would call them leaks.
    pid_t app =
        x.spawn("env PATH=" + app_test::quote((tmp.path() / "bin").string()) +
                    ":\"$PATH\" SDL_VIDEODRIVER=x11 ASAN_OPTIONS=detect_leaks=0 " +
                    app_test::quote(APP_PATH) + " --scene MainMenu --seed 1 --size " +
                    std::to_string(kWidth) + "x" + std::to_string(kHeight) + " --data-dir " +
                    app_test::quote(data) + " --list-url " + app_test::quote(server.base()),
                log);
    auto appLog = [&] { return test_support::XScreen::readFile(log); };
    const std::string win = x.windowNamed("Bow and balloons");
    ASSERT_FALSE(win.empty()) << appLog();

    // The list, the strip's poll and the icons: wait until both icons show.
    auto icon = [&](int slot) {
        engine::Color c = x.pixel(kSlotX[slot], kIconY);
        auto byte = [](float v) { return static_cast<std::uint32_t>(v * 255 + 0.5f); };
        return byte(c.r) << 24 | byte(c.g) << 16 | byte(c.b) << 8 | 0xFFu;
    };
    auto icons = [&] { return std::multiset<std::uint32_t>{icon(0), icon(1)}; };
    const std::multiset<std::uint32_t> served{0xFF0000FFu, 0x00FF00FFu};
    ASSERT_TRUE(test_support::XScreen::waitFor([&] { return icons() == served; }))
        << "the strip never shows the served icons\n"
        << appLog();

    // The malformed package's slot first: once the good one's link is out, the click before it
    // has been handled too.
    const int bad = icon(0) == 0x00FF00FFu ? 0 : 1;
    for (int slot : {bad, 1 - bad})
        x.xdotool("mousemove --window " + win + " " + std::to_string(kSlotX[slot]) + " " +
                  std::to_string(kHeight - kIconY) + " click 1");
    auto linksOut = [&] {
        std::ifstream in(opened);
        std::string line;
        return static_cast<bool>(std::getline(in, line));
    };
    EXPECT_TRUE(test_support::XScreen::waitFor(linksOut)) << appLog();
    EXPECT_EQ(x.finish(app), 0) << appLog();

    // This desktop has no store: a well-formed package leads to the maker's site.
    EXPECT_EQ(test_support::XScreen::readFile(opened), "https://www.kelvarin.example/\n")
        << appLog();
}

}  // namespace
