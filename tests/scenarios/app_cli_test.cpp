/*
 * Runs the built app as a separate process and judges it from outside, by its exit status, its
 * printed text, the folders it makes and the screenshots it writes. Each test gets a fresh scratch
 * folder with a small content tree and touch scripts, and adds scenes of its own where it needs
 * them. Most runs go through base and runApp, which quotes every argument; a test that needs an
 * environment variable or a redirection builds a shell line for runShell instead. Both wait for
 * the app to end, so its files can be read straight afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/core/debug_log.hpp"
#include "engine/render/texture.hpp"
#include "engine/storage/data_folder.hpp"
#include "scenarios/app_runner.hpp"

namespace {

using app_test::runApp;
using app_test::TempDir;

// A content folder of its own: one good scene, and scenes that do not load.
class AppCliTest : public ::testing::Test {
  protected:
    void SetUp() override {
        tmp.file("content/scenes/ok.json", R"({"objects":[
            {"name":"cam","components":[{"type":"Camera","fields":{"backgroundColor":"#000000"}}]},
            {"name":"box","components":[{"type":"SpriteRenderer",
                "fields":{"color":"#ff0000","size":[2,2]}}]}]})");
        // Two ways to fail: this text breaks off and is not JSON at all, while the next file is
        // valid JSON but a list instead of an object.
        tmp.file("content/scenes/broken.json", R"({"objects":[ {"name": )");
        tmp.file("content/scenes/notscene.json", R"(["a", "list"])");
        tmp.file("good.txt", "# a tap in the middle\n0.1 down 10 10\n0.2 up 10 10\n0.3 key back\n");
        // The first line is well formed; the script is refused for the unknown word in the second.
        tmp.file("bad.txt", "0.1 down 10 10\n0.2 jump 1 2\n");
        content = (tmp.path() / "content").string();
        // Only a path is set here. The folder is not created, so the app starts without one.
        data = (tmp.path() / "data").string();
    }
    // Puts the options shared by most runs first and the test's own after them. It already passes
    // --data-dir and --headless, so tests about either of those build their command without it.
    std::vector<std::string> base(std::vector<std::string> more) const {
        std::vector<std::string> a = {"--headless", "--content", content, "--data-dir", data};
        a.insert(a.end(), more.begin(), more.end());
        return a;
    }
    TempDir tmp;
    std::string content, data;
};

TEST_F(AppCliTest, BadArgumentsAndContentEndWithAMessageAndAFailingStatus) {
    // Status 1 stands for a bad argument or touch script, 2 for a scene that is unknown or does
    // not load, and 3 for a result that cannot be written. A scene name is matched without regard
    // to case, a size needs exactly two numbers within limits, and a list URL needs http or https,
    // a host and, if a port is given, a numeric one.
    struct Case {
        std::vector<std::string> args;
        int status;
        // A part of the expected output, not the whole; when empty, only the status is checked.
        std::string says;
    } cases[] = {
        {{"--scene", "ok", "--frames", "3"}, 0, ""},
        {{"--scene", "OK", "--seconds", "0.1", "--seed", "7", "--list-url", "http://127.0.0.1/x"},
         0,
         ""},
        {{"--scene", "ok", "--frames", "2", "--input", tmp.file("good.txt")}, 0, ""},
        {{"--scene", "nosuch"}, 2, "unknown scene \"nosuch\""},
        {{"--scene", "broken"}, 2, "scene \"broken\" does not load"},
        {{"--scene", "notscene"}, 2, "does not load"},
        {{"--scene", "ok", "--frames", "-1"}, 1, "--frames"},
        {{"--scene", "ok", "--frames", "many"}, 1, "--frames"},
        {{"--scene", "ok", "--seconds", "-2"}, 1, "--seconds"},
        {{"--scene", "ok", "--seconds", "abc"}, 1, "seconds \"abc\" is not a number"},
        {{"--scene", "ok", "--frames", "ten"}, 1, "frames \"ten\" is not a number"},
        {{"--scene", "ok", "--size", "0x10"}, 1, "--size must be WxH"},
        {{"--scene", "ok", "--size", "640"}, 1, "--size must be WxH"},
        {{"--scene", "ok", "--size", "640x480x2"}, 1, "--size must be WxH"},
        {{"--scene", "ok", "--size", "99999x10"}, 1, "--size must be WxH"},
        {{"--scene", "ok", "--input", "/no/such/script"}, 1, "--input"},
        {{"--scene", "ok", "--input", tmp.file("bad.txt")}, 1, "does not load"},
        {{"--scene", "ok", "--seed", "x"}, 1, "--seed"},
        {{"--scene", "ok", "--list-url", "file:///etc/passwd"}, 1, "--list-url must be"},
        {{"--scene", "ok", "--list-url", "http://"}, 1, "--list-url must be"},
        {{"--scene", "ok", "--list-url", "https:///list"}, 1, "--list-url must be"},
        {{"--scene", "ok", "--list-url", "http://:8080/x"}, 1, "--list-url must be"},
        {{"--scene", "ok", "--list-url", "http://host:port/x"}, 1, "--list-url must be"},
        {{"--scene", "ok", "--frames", "1", "--list-url", "http://[::1]:8080/x"}, 0, ""},
        {{"--scene", "ok", "--frames", "1", "--list-url", "https://u@example.org"}, 0, ""},
        {{"--scene", "ok", "--bogus"}, 1, "bogus"},
        {{"--scene", "ok", "--frames", "1", "--screenshot", "/no/such/dir/shot.png"},
         3,
         "cannot write the screenshot"},
    };
    for (const auto& c : cases) {
        auto r = runApp(base(c.args));
        std::string shown;
        for (const auto& a : c.args) shown += a + " ";
        EXPECT_EQ(r.status, c.status) << shown << "\n" << r.output;
        if (!c.says.empty()) {
            EXPECT_NE(r.output.find(c.says), std::string::npos) << shown << r.output;
        }
    }
}

// A data folder that cannot hold the saves stops the app before the game, not after it.
TEST_F(AppCliTest, AnUnusableDataFolderIsRefusedAtStart) {
    // With no text, file writes nothing and just returns the path, so this is the script from
    // SetUp: an ordinary file standing where a folder is wanted.
    std::string file = tmp.file("good.txt");
    struct Case {
        std::string dir;
        int status;
        std::string says;
    } cases[] = {
        {file, 1, "--data-dir \"" + file + "\" is not a folder"},
        {file + "/sub", 1, "cannot be created"},
        {"", 1, "--data-dir must name a folder"},
        {(tmp.path() / "new/deeper").string(), 0, ""},
    };
    for (const auto& c : cases) {
        // base would pass a --data-dir of its own, so the arguments are spelled out.
        auto r = runApp({"--headless", "--content", content, "--scene", "ok", "--frames", "1",
                         "--data-dir", c.dir});
        EXPECT_EQ(r.status, c.status) << c.dir << "\n" << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << c.dir << "\n" << r.output;
    }
    // The last case named two levels that did not exist, and the app had to create both.
    EXPECT_TRUE(std::filesystem::is_directory(tmp.path() / "new/deeper"));
}

// The default folder is checked at start too, and the message says how to choose another.
TEST_F(AppCliTest, AnUnusableDefaultDataFolderIsRefusedAtStart) {
    std::string file = tmp.file("good.txt");
    // There is no --data-dir here, which makes the app fall back on its default folder under
    // XDG_DATA_HOME. The variable has to stand unquoted before the command, so the line goes to
    // runShell.
    std::string app = app_test::quote(APP_PATH) + " --headless --content " +
                      app_test::quote(content) + " --scene ok --frames 1";
    auto r = app_test::runShell("XDG_DATA_HOME=" + app_test::quote(file) + " " + app);
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find("the data folder \"" + file + "/bowballoon\" cannot be created"),
              std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find("--data-dir"), std::string::npos);
    // This time the variable names a path that does not exist yet, and the app creates it together
    // with its own subfolder.
    auto ok = app_test::runShell("XDG_DATA_HOME=" + app_test::quote(data) + " " + app);
    EXPECT_EQ(ok.status, 0) << ok.output;
    EXPECT_TRUE(std::filesystem::is_directory(data + "/bowballoon"));
}

// Garbage from a touch script reaches the terminal as \xNN, never as raw bytes.
TEST_F(AppCliTest, RawBytesOfABadScriptAreQuoted) {
    std::string path = tmp.file("garbage.txt");
    const char bytes[] = "0.1 j\0mp\xff\x1b[2J 1 2\n";
    // The explicit length keeps the zero byte inside the text, where a plain C string would end
    // after "0.1 j"; the 1 taken off is the closing zero. The unnamed stream closes at the end of
    // this statement, so the file is complete before the app reads it.
    std::ofstream(path, std::ios::binary) << std::string(bytes, sizeof bytes - 1);
    auto r = runApp(base({"--scene", "ok", "--input", path}));
    EXPECT_EQ(r.status, 1) << r.output;
    // The doubled backslashes stand for single ones: the output must hold the four characters
    // \x00, not a zero byte. Unescaped, the last sequence would clear a terminal.
    EXPECT_NE(r.output.find("j\\x00mp\\xff\\x1b[2J"), std::string::npos) << r.output;
    for (char raw : {'\0', '\xff', '\x1b'})
        EXPECT_EQ(r.output.find(raw), std::string::npos) << static_cast<int>(raw);
}

// A window that no one can see or close is refused with a message, and the run ends as a
// headless one does.
TEST_F(AppCliTest, AnInvisibleWindowRunsHeadlessInstead) {
    // Neither --headless nor --frames is given, so the app must choose headless and stop by
    // itself. If it ran on, timeout would end it after 60 seconds with a status other than 0.
    auto r = app_test::runShell(
        "SDL_VIDEODRIVER=offscreen timeout 60 " + app_test::quote(APP_PATH) + " --content " +
        app_test::quote(content) + " --data-dir " + app_test::quote(data) + " --scene ok");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("the video driver \"offscreen\" shows no window; running headless"),
              std::string::npos)
        << r.output;
}

TEST_F(AppCliTest, ListScenesPrintsTheSceneNamesInReadingOrder) {
    // Names compare without case and numbers by value, so Level2 comes before level10; plain text
    // order would put "10" before "2". The scenes that do not load are listed as well.
    tmp.file("content/scenes/level10.json", R"({"objects":[]})");
    tmp.file("content/scenes/Level2.json", R"({"objects":[]})");
    // The inner redirection drops standard error before runShell merges the two streams, which
    // lets the output be compared whole.
    auto r = app_test::runShell(app_test::quote(APP_PATH) + " --list-scenes --content " +
                                app_test::quote(content) + " 2>/dev/null");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.output, "broken\nLevel2\nlevel10\nnotscene\nok\n");
}

// A headless run ends by saying on standard output how its level went; outside a level, nothing.
TEST_F(AppCliTest, AHeadlessRunPrintsHowTheLevelEnded) {
    const std::string canvas = R"({"name":"UICanvas","components":[{"type":"MainScript"},
        {"type":"LevelManager","fields":{"arrowFor3Star":9,"arrowFor2Star":4}}]})";
    // No balloon left: won at the first frame; a balloon above the escape height: failed.
    tmp.file("content/scenes/level7.json", R"({"objects":[)" + canvas + "]}");
    tmp.file("content/scenes/level8.json", R"({"objects":[)" + canvas + R"(,
        {"name":"b","tag":"enemy","transform":{"position":[0,20,0]},
         "components":[{"type":"BalloonEvil"}]}]})");
    tmp.file("content/scenes/level9.json", R"({"objects":[)" + canvas + R"(,
        {"name":"b","tag":"enemy","components":[{"type":"BalloonEvil"}]}]})");
    // The same objects as level7 under a name that is not a level's, so the silence expected below
    // comes from the name alone.
    tmp.file("content/scenes/show1.json", R"({"objects":[)" + canvas + "]}");
    struct Case {
        std::string scene;
        // The time is when the level was decided, not when the run ended: 0.017 is one frame of
        // 1/60 s, although 30 frames are run.
        std::string line;  // the whole of standard output
    } cases[] = {
        {"level7", "level 7: won, 2 stars, at 0.017 s\n"},
        {"level8", "level 8: failed at 0.017 s\n"},
        {"level9", "level 9: playing\n"},
        {"show1", ""},
        {"ok", ""},
    };
    for (const auto& c : cases) {
        // runApp would quote the redirection as an argument, so the command is put together here.
        std::string cmd = app_test::quote(APP_PATH);
        for (const auto& a : base({"--scene", c.scene, "--frames", "30"}))
            cmd += " " + app_test::quote(a);
        auto r = app_test::runShell(cmd + " 2>/dev/null");
        EXPECT_EQ(r.status, 0) << c.scene;
        EXPECT_EQ(r.output, c.line) << c.scene;
    }
}

TEST_F(AppCliTest, HelpIsNotAnError) {
    // No content or data folder is given, so help must work without them. The default data folder
    // expected below is worked out in this process, whose environment the app inherits.
    auto r = runApp({"--help"});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.output.find("--screenshot"), std::string::npos);
    // What a new user needs to type: scenes, the script format, the defaults, the exit codes.
    for (const std::string& says :
         {std::string("level N: won, S stars, at T s"), std::string("--list-scenes"),
          std::string("<seconds> down|move|up <x> <y>"), std::string("<seconds> key back"),
          std::string("after 60 frames"), std::string("Exit status: 0"),
          std::string("3 the run could not write"), engine::DataFolder::defaultPath().string()})
        EXPECT_NE(r.output.find(says), std::string::npos) << says << "\n" << r.output;
    // CLI11's type notes say nothing to a player.
    for (const char* noise : {"INT", "FLOAT", "TEXT", "UINT", " in ["})
        EXPECT_EQ(r.output.find(noise), std::string::npos) << noise << "\n" << r.output;
}

TEST_F(AppCliTest, ScreenshotHasTheAskedSizeAndShowsTheScene) {
    std::string shot = (tmp.path() / "shot.png").string();
    auto r =
        runApp(base({"--scene", "ok", "--frames", "2", "--size", "320x180", "--screenshot", shot}));
    ASSERT_EQ(r.status, 0) << r.output;
    engine::DebugLog log;
    auto png = engine::Texture::loadFile(log, shot);
    ASSERT_TRUE(png);
    EXPECT_EQ(png->width(), 320);
    EXPECT_EQ(png->height(), 180);
    // Size 5 camera over 180 pixels: 18 px per unit, the 2x2 box spans 142..178 x 72..108.
    EXPECT_EQ(png->getPixel32(160, 90), 0xff0000ffu);
    // This is one pixel in from the box's lower left corner at 142,72, and the next point lies 7
    // pixels past its right edge, so a wrong scale or offset shows up.
    EXPECT_EQ(png->getPixel32(143, 73), 0xff0000ffu);
    EXPECT_EQ(png->getPixel32(185, 90), 0x000000ffu);
}

// Every shape from 4:3 to 21:9 shows the whole view; a portrait one shows it between bars.
TEST_F(AppCliTest, PortraitScreensLetterboxTheLandscapeView) {
    struct Case {
        // The view is never narrower than 4:3. At 720 wide that makes it 720 * 3 / 4 = 540 high,
        // leaving (1280 - 540) / 2 = 370 rows for each bar.
        std::string size;
        int w, h, barRows;  // rows of black bar above and below
    } cases[] = {{"800x480", 800, 480, 0},
                 {"1024x768", 1024, 768, 0},
                 {"2560x1080", 2560, 1080, 0},
                 {"720x1280", 720, 1280, 370}};
    // The background is blue so that the view can be told from the black bars.
    tmp.file("content/scenes/blue.json", R"({"objects":[
        {"name":"cam","components":[{"type":"Camera","fields":{"backgroundColor":"#0000ff"}}]},
        {"name":"box","components":[{"type":"SpriteRenderer",
            "fields":{"color":"#ff0000","size":[2,2]}}]}]})");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        std::string shot = (tmp.path() / ("shot" + c.size + ".png")).string();
        auto r = runApp(
            base({"--scene", "blue", "--frames", "2", "--size", c.size, "--screenshot", shot}));
        ASSERT_EQ(r.status, 0) << r.output;
        engine::DebugLog log;
        auto png = engine::Texture::loadFile(log, shot);
        ASSERT_TRUE(png);
        EXPECT_EQ(png->width(), c.w);
        EXPECT_EQ(png->height(), c.h);
        // The 16:9 view of a size 5 camera fits the shape; its bottom edge stays the screen's,
        // so the box at the origin stands 5 units above the bottom of a view 2 hf high.
        const int viewH = c.h - 2 * c.barRows;
        // Half the view's height in units, which grows when the shape is narrower than 16:9 so
        // that the full width still fits. For 720x1280 the view is 4:3, giving 5 * (16/9) / (4/3)
        // = 6.67; for 2560x1080 it stays 5.
        const float hf = 5 * std::max(1.0f, (16.0f / 9.0f) / (static_cast<float>(c.w) / viewH));
        // For 720x1280 this is 370 + 540 * 5 / 13.33, cut down to row 572.
        const int boxY = c.barRows + static_cast<int>(viewH * 5 / (2 * hf));
        EXPECT_EQ(png->getPixel32(c.w / 2, boxY), 0xff0000ffu) << "the box at the origin";
        EXPECT_EQ(png->getPixel32(c.w / 2, c.barRows), 0x0000ffffu) << "the view from here";
        EXPECT_EQ(png->getPixel32(c.w / 2, c.h - 1 - c.barRows), 0x0000ffffu);
        if (c.barRows > 0) {
            // Rows 369 and 910 at 720x1280, the first ones outside the view's 370 to 909.
            EXPECT_EQ(png->getPixel32(c.w / 2, c.barRows - 1), 0x000000ffu) << "a bar";
            EXPECT_EQ(png->getPixel32(c.w / 2, c.h - c.barRows), 0x000000ffu);
        }
    }
}

}  // namespace
