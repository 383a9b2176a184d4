#include <gtest/gtest.h>

#include <sstream>

#include "engine/core/debug_log.hpp"
#include "engine/render/texture.hpp"
#include "scenarios/app_runner.hpp"

namespace {

using app_test::TempDir;

// Under Xvfb, a level in a real window: turned to portrait, the window keeps the landscape
// view whole between black bars above and below it, and the screenshot is the new window.
TEST(WindowResize, APortraitWindowLetterboxesTheLevel) {
    if (!app_test::onPath("xvfb-run") || !app_test::onPath("xdotool"))
        GTEST_SKIP() << "xvfb-run or xdotool is not installed";
    TempDir tmp;
    const std::string shot = (tmp.path() / "portrait.png").string();
    std::ostringstream sh;
    sh << "SDL_VIDEODRIVER=x11 ASAN_OPTIONS=detect_leaks=0 " << app_test::quote(APP_PATH)
       << " --scene level1 --seed 1 --seconds 7 --data-dir "
       << app_test::quote((tmp.path() / "data").string()) << " --screenshot "
       << app_test::quote(shot) << " & app=$!\n"
       << "win=$(timeout 30 xdotool search --sync --onlyvisible --name 'Bow and balloons' |"
       << " head -n 1)\n"
       << "if [ -z \"$win\" ]; then echo 'no app window'; kill $app; exit 9; fi\n"
       << "sleep 2\n"
       << "xdotool windowsize $win 720 1280\n"
       << "wait $app || exit 8\n";
    std::string script = tmp.file("drive.sh", sh.str());
    auto r = app_test::runShell("timeout 120 xvfb-run -a -s '-screen 0 1400x1400x24' sh " +
                                app_test::quote(script));
    ASSERT_EQ(r.status, 0) << r.output;
    engine::DebugLog log;
    auto png = engine::Texture::loadFile(log, shot);
    ASSERT_TRUE(png);
    ASSERT_EQ(png->width(), 720);
    ASSERT_EQ(png->height(), 1280);
    // 720 wide at 4:3 is 540 high: bars of 370 rows above and below.
    for (int y : {0, 369, 910, 1279}) EXPECT_EQ(png->getPixel32(360, y), 0x000000FFu) << y;
    int lit = 0;
    for (int y = 371; y < 909; y += 12) lit += png->getPixel32(360, y) != 0x000000FFu;
    EXPECT_GT(lit, 40) << "the level shows between the bars";
}

// The window is resizable down to a minimum, which it tells the window manager; the X server
// alone enforces no size, so the hint is what keeps a player from shrinking the game away.
TEST(WindowResize, TheWindowAsksForItsMinimumSize) {
    if (!app_test::onPath("xvfb-run") || !app_test::onPath("xdotool") || !app_test::onPath("xprop"))
        GTEST_SKIP() << "xvfb-run, xdotool or xprop is not installed";
    TempDir tmp;
    std::ostringstream sh;
    sh << "SDL_VIDEODRIVER=x11 ASAN_OPTIONS=detect_leaks=0 " << app_test::quote(APP_PATH)
       << " --scene level1 --seconds 4 --data-dir "
       << app_test::quote((tmp.path() / "data").string()) << " & app=$!\n"
       << "win=$(timeout 30 xdotool search --sync --onlyvisible --name 'Bow and balloons' |"
       << " head -n 1)\n"
       << "if [ -z \"$win\" ]; then echo 'no app window'; kill $app; exit 9; fi\n"
       << "sleep 1\n"
       << "xprop -id $win WM_NORMAL_HINTS\n"
       << "wait $app || exit 8\n";
    std::string script = tmp.file("drive.sh", sh.str());
    auto r = app_test::runShell("timeout 120 xvfb-run -a -s '-screen 0 1400x1000x24' sh " +
                                app_test::quote(script));
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("program specified minimum size: 480 by 320"), std::string::npos)
        << r.output;
    EXPECT_EQ(r.output.find("maximum size"), std::string::npos) << r.output;
}

}  // namespace
