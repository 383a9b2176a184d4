#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "engine/render/texture.hpp"
#include "engine/storage/data_folder.hpp"
#include "engine/storage/player_prefs.hpp"
#include "engine/storage/storage.hpp"
#include "game/core/const.hpp"
#include "scenarios/app_runner.hpp"
#include "support/loopback_server.hpp"
#include "support/stored_progress.hpp"

namespace {

using app_test::TempDir;

constexpr int kWidth = 1280, kHeight = 720;
// The main menu's first two strip slots (content/scenes/MainMenu.json), origin bottom-left.
constexpr int kSlotX[2] = {640 - 240, 640 - 80};
constexpr int kIconY = 360 - 230 + 18;

// Under Xvfb, the main menu in a real window with a loopback list server: the strip shows the
// served icons, and clicking a slot hands the store link to the desktop's opener, which a
// stand-in on PATH records; the slot whose package is malformed opens nothing.
TEST(WindowPromo, ClickingAStripSlotOpensItsStoreLinkInTheBrowser) {
    if (!app_test::onPath("xvfb-run") || !app_test::onPath("xdotool"))
        GTEST_SKIP() << "xvfb-run or xdotool is not installed";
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
    stored_progress::seed(data,
                          [] { engine::PlayerPrefs::setInt(game::Const::KEY_LEVEL_PASSED, 9); });
    const std::string opened = (tmp.path() / "opened.txt").string();
    tmp.file("bin/xdg-open", "#!/bin/sh\necho \"$@\" >> " + app_test::quote(opened) + "\n");
    std::filesystem::permissions(tmp.path() / "bin/xdg-open", std::filesystem::perms::owner_all);
    const std::string shot = (tmp.path() / "menu.png").string();

    std::ostringstream sh;
    sh << "PATH=" << app_test::quote((tmp.path() / "bin").string()) << ":$PATH "
       << "SDL_VIDEODRIVER=x11 ASAN_OPTIONS=detect_leaks=0 " << app_test::quote(APP_PATH)
       << " --scene MainMenu --seed 1 --size " << kWidth << "x" << kHeight
       << " --seconds 9 --data-dir " << app_test::quote(data) << " --list-url "
       << app_test::quote(server.base()) << " --screenshot " << app_test::quote(shot)
       << " & app=$!\n"
       << "win=$(timeout 30 xdotool search --sync --onlyvisible --name 'Bow and balloons' |"
       << " head -n 1)\n"
       << "if [ -z \"$win\" ]; then echo 'no app window'; kill $app; exit 9; fi\n"
       << "sleep 4\n";  // the list, the strip's poll and the icons
    for (int x : kSlotX)
        sh << "xdotool mousemove --window $win " << x << " " << kHeight - kIconY << " click 1\n"
           << "sleep 1\n";
    sh << "wait $app || exit 8\n";
    std::string script = tmp.file("drive.sh", sh.str());
    auto r =
        app_test::runShell("timeout 120 xvfb-run -a -s '-screen 0 " + std::to_string(kWidth) + "x" +
                           std::to_string(kHeight) + "x24' sh " + app_test::quote(script));
    ASSERT_EQ(r.status, 0) << r.output;

    auto png = engine::Texture::loadFile(shot);
    ASSERT_TRUE(png);
    std::multiset<std::uint32_t> icons;
    for (int x : kSlotX) icons.insert(png->getPixel32(x, kIconY));
    EXPECT_EQ(icons, (std::multiset<std::uint32_t>{0xFF0000FFu, 0x00FF00FFu}));

    std::ifstream in(opened);
    std::stringstream links;
    links << in.rdbuf();
    // This desktop has no store: a well-formed package leads to the maker's site.
    EXPECT_EQ(links.str(), "https://www.kelvarin.example/\n") << r.output;
}

}  // namespace
