#include <gtest/gtest.h>

#include <filesystem>

#include "engine/render/texture.hpp"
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
        tmp.file("content/scenes/broken.json", R"({"objects":[ {"name": )");
        tmp.file("content/scenes/notscene.json", R"(["a", "list"])");
        tmp.file("good.txt", "# a tap in the middle\n0.1 down 10 10\n0.2 up 10 10\n0.3 key back\n");
        tmp.file("bad.txt", "0.1 down 10 10\n0.2 jump 1 2\n");
        content = (tmp.path() / "content").string();
        data = (tmp.path() / "data").string();
    }
    std::vector<std::string> base(std::vector<std::string> more) const {
        std::vector<std::string> a = {"--headless", "--content", content, "--data-dir", data};
        a.insert(a.end(), more.begin(), more.end());
        return a;
    }
    TempDir tmp;
    std::string content, data;
};

TEST_F(AppCliTest, BadArgumentsAndContentEndWithAMessageAndAFailingStatus) {
    struct Case {
        std::vector<std::string> args;
        int status;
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
    std::string file = tmp.file("good.txt");
    struct Case {
        std::string dir;
        int status;
        std::string says;
    } cases[] = {
        {file, 1, "--data-dir \"" + file + "\" is not a folder"},
        {file + "/sub", 1, "cannot be created"},
        {(tmp.path() / "new/deeper").string(), 0, ""},
    };
    for (const auto& c : cases) {
        auto r = runApp({"--headless", "--content", content, "--scene", "ok", "--frames", "1",
                         "--data-dir", c.dir});
        EXPECT_EQ(r.status, c.status) << c.dir << "\n" << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << c.dir << "\n" << r.output;
    }
    EXPECT_TRUE(std::filesystem::is_directory(tmp.path() / "new/deeper"));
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
    tmp.file("content/scenes/show1.json", R"({"objects":[)" + canvas + "]}");
    struct Case {
        std::string scene;
        std::string line;  // the whole of standard output
    } cases[] = {
        {"level7", "level 7: won, 2 stars, at 0.017 s\n"},
        {"level8", "level 8: failed at 0.017 s\n"},
        {"level9", "level 9: playing\n"},
        {"show1", ""},
        {"ok", ""},
    };
    for (const auto& c : cases) {
        std::string cmd = app_test::quote(APP_PATH);
        for (const auto& a : base({"--scene", c.scene, "--frames", "30"}))
            cmd += " " + app_test::quote(a);
        auto r = app_test::runShell(cmd + " 2>/dev/null");
        EXPECT_EQ(r.status, 0) << c.scene;
        EXPECT_EQ(r.output, c.line) << c.scene;
    }
}

TEST_F(AppCliTest, HelpIsNotAnError) {
    auto r = runApp({"--help"});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.output.find("--screenshot"), std::string::npos);
    EXPECT_NE(r.output.find("level N: won, S stars, at T s"), std::string::npos) << r.output;
}

TEST_F(AppCliTest, ScreenshotHasTheAskedSizeAndShowsTheScene) {
    std::string shot = (tmp.path() / "shot.png").string();
    auto r =
        runApp(base({"--scene", "ok", "--frames", "2", "--size", "320x200", "--screenshot", shot}));
    ASSERT_EQ(r.status, 0) << r.output;
    auto png = engine::Texture::loadFile(shot);
    ASSERT_TRUE(png);
    EXPECT_EQ(png->width(), 320);
    EXPECT_EQ(png->height(), 200);
    // Size 5 camera over 200 pixels: 20 px per unit, the 2x2 box spans 140..180 x 80..120.
    EXPECT_EQ(png->getPixel32(160, 100), 0xff0000ffu);
    EXPECT_EQ(png->getPixel32(141, 81), 0xff0000ffu);
    EXPECT_EQ(png->getPixel32(185, 100), 0x000000ffu);
}

}  // namespace
