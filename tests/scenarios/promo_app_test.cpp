#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/core/debug_log.hpp"
#include "engine/platform/app_info.hpp"
#include "engine/render/texture.hpp"
#include "engine/storage/data_folder.hpp"
#include "engine/storage/player_prefs.hpp"
#include "engine/storage/storage.hpp"
#include "game/core/const.hpp"
#include "game/promo/app_data_cache.hpp"
#include "scenarios/app_runner.hpp"
#include "support/loopback_server.hpp"
#include "support/stored_progress.hpp"

namespace {

using engine::Texture;

constexpr const char* kList = "/base/game1.txt";
// Screen pixels (origin bottom-left) of the demo page's strip icons and of the popup's first
// row of icons, from content/scenes/PromoDemo.json, templates/promo/StripSlot.json and
// templates/Kelvarin/DialogApps.json.
constexpr int kStripY = 360 - 230 + 18;
constexpr int kStripX[4] = {640 - 240, 640 - 80, 640 + 80, 640 + 240};
constexpr int kPopupY = 360 + 120 + 18;
constexpr int kPopupX[3] = {640 - 320, 640 - 160, 640};
const std::uint32_t kIcons[3] = {0xFF0000FFu, 0x00FF00FFu, 0x0000FFFFu};
// The real menus: the main menu's strip icons (content/scenes/MainMenu.json), the sky beside
// them, and the icon of the level menu's promotion tile, third on the last map page.
constexpr int kMenuStripY = 360 - 230 + 18;
constexpr int kSkyX = 300, kSkyY = 300;
constexpr int kTileIconX = 815, kTileIconY = 370 + 40;
constexpr int kPageBgX = 640, kPageBgY = 140;

std::string clickMoreGames(const app_test::TempDir& tmp) {
    return tmp.file("click.txt", "0.5 down 310 560\n0.55 up 310 560\n");
}

class PromoApp : public ::testing::Test {
  protected:
    void SetUp() override {
        const engine::Color colours[3] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
        for (int i = 0; i < 3; ++i)
            server.serve("/icon" + std::to_string(i) + ".png",
                         test_support::pngBytes(8, 8, colours[i]), "image/png");
        ASSERT_TRUE(server.start());
        engine::DebugLog log;
        std::string doc = R"({"appsads":[)";
        for (int i = 0; i < 3; ++i)
            doc += R"({"id":)" + std::to_string(i) + R"(,"name1":"App )" + std::to_string(i) +
                   R"(","packageName":"com.maker.app)" + std::to_string(i) + R"(","icon":")" +
                   server.url("/icon" + std::to_string(i) + ".png") + R"(","priority":")" +
                   std::to_string(i == 1 ? 3 : i) + R"("},)";
        doc += R"({"id":9,"name1":"Us","packageName":")" + engine::AppInfo(log).packageId() +
               R"(","icon":"x","priority":1}]})";
        document = doc;
    }
    std::vector<std::string> args(const std::string& data, const std::string& shot, int frames) {
        return {"--headless", "--scene",    "PromoDemo",  "--frames", std::to_string(frames),
                "--seed",     "3",          "--data-dir", data,       "--screenshot",
                shot,         "--list-url", server.base()};
    }
    // The real main menu, with progress past the first levels and the level menu on its last
    // map page; `input` taps Play.
    std::vector<std::string> menuArgs(const std::string& data, const std::string& shot, int frames,
                                      const std::string& input, bool listUrl) {
        std::vector<std::string> a{
            "--headless", "--scene", "MainMenu",   "--frames", std::to_string(frames),
            "--seed",     "3",       "--data-dir", data,       "--screenshot",
            shot};
        if (!input.empty()) a.insert(a.end(), {"--input", input});
        if (listUrl) a.insert(a.end(), {"--list-url", server.base()});
        return a;
    }
    static void storeProgress(const std::string& data) {
        stored_progress::seed(data, [](engine::Storage& s) {
            s.prefs().setInt(game::Const::KEY_LEVEL_PASSED, 9);
            s.prefs().setInt(game::Const::KEY_CURRENT_PAGE, 2);
        });
    }
    static std::string tapPlay(const app_test::TempDir& tmp) {
        return tmp.file("play.txt", "0.5 down 640 380\n0.55 up 640 380\n");
    }
    static std::multiset<std::uint32_t> colours(const Texture& t, const int* xs, int n, int y) {
        std::multiset<std::uint32_t> out;
        for (int i = 0; i < n; ++i) out.insert(t.getPixel32(xs[i], y));
        return out;
    }

    test_support::LoopbackServer server;
    std::string document;
};

// The list comes from the loopback server (a corrupt cache is set aside first), its icons show
// in the strip; the next run takes the same-day cache and the popup shows the icons too.
TEST_F(PromoApp, IconsFromTheListServerShowInTheStripAndThePopup) {
    server.serve(kList, document);
    app_test::TempDir tmp;
    std::string data = (tmp.path() / "data").string();
    tmp.file("data/store.dat", "garbage, not a cache");
    std::string strip = (tmp.path() / "strip.png").string();
    // The fetches race the frames on a worker thread: frames enough for a loaded machine.
    auto run = app_test::runApp(args(data, strip, 1800));
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(server.hits(kList), 1);
    EXPECT_TRUE(std::filesystem::exists(tmp.path() / "data/store.dat.corrupt")) << run.output;
    engine::DebugLog log;
    auto png = Texture::loadFile(log, strip);
    ASSERT_TRUE(png);
    const std::multiset<std::uint32_t> all(kIcons, kIcons + 3);
    EXPECT_EQ(colours(*png, kStripX, 3, kStripY), all) << "each app's icon in one slot";
    EXPECT_NE(png->getPixel32(kStripX[3], kStripY), kIcons[0]) << "no fourth entry";

    std::ifstream in(tmp.path() / "data/store.dat", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto cached = game::AppDataCache::decode(bytes);
    ASSERT_TRUE(cached);
    EXPECT_EQ(cached->listApp.size(), 3u) << "the running app is not listed";

    std::string popup = (tmp.path() / "popup.png").string();
    auto a = args(data, popup, 1200);
    a.insert(a.end(), {"--input", clickMoreGames(tmp)});
    run = app_test::runApp(a);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(server.hits(kList), 1) << "same day: the cache is used, no download";
    png = Texture::loadFile(log, popup);
    ASSERT_TRUE(png);
    EXPECT_EQ(colours(*png, kPopupX, 3, kPopupY), all);
}

// A list server that never answers in time: the frames and the menu go on, the popup opens on
// a touch while the request waits, and nothing is cached.
TEST_F(PromoApp, AStallingServerNeverHoldsTheMenu) {
    server.stall(kList, 60);
    app_test::TempDir tmp;
    std::string data = (tmp.path() / "data").string();
    std::string shot = (tmp.path() / "stall.png").string();
    auto a = args(data, shot, 120);
    a.insert(a.end(), {"--input", clickMoreGames(tmp)});
    auto run = app_test::runApp(a);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(server.hits(kList), 1);
    engine::DebugLog log;
    auto png = Texture::loadFile(log, shot);
    ASSERT_TRUE(png);
    // The popup's dimming covers the page: the corner is darker than the background.
    engine::Color corner = png->getPixel(5, 5);
    EXPECT_LT(corner.b, 0.4f) << "the popup opened while the list was pending";
    EXPECT_FALSE(std::filesystem::exists(tmp.path() / "data/store.dat"));
}

// The real main menu and level menu: the strip's slots and the promotion tile show the icons
// the list server serves, the tile the one of highest priority.
TEST_F(PromoApp, TheMenusShowTheListServersIcons) {
    server.serve(kList, document);
    app_test::TempDir tmp;
    std::string data = (tmp.path() / "data").string();
    storeProgress(data);
    std::string menu = (tmp.path() / "menu.png").string();
    auto run = app_test::runApp(menuArgs(data, menu, 300, "", true));
    ASSERT_EQ(run.status, 0) << run.output;
    engine::DebugLog log;
    auto png = Texture::loadFile(log, menu);
    ASSERT_TRUE(png);
    EXPECT_EQ(colours(*png, kStripX, 3, kMenuStripY), std::multiset(kIcons, kIcons + 3));
    EXPECT_EQ(png->getPixel32(kStripX[3], kMenuStripY), png->getPixel32(kSkyX, kSkyY))
        << "the slot without an entry stays hidden";

    std::string levels = (tmp.path() / "levels.png").string();
    run = app_test::runApp(menuArgs(data, levels, 180, tapPlay(tmp), true));
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(server.hits(kList), 1) << "same day: the cache is used";
    png = Texture::loadFile(log, levels);
    ASSERT_TRUE(png);
    EXPECT_EQ(png->getPixel32(kTileIconX, kTileIconY), kIcons[1]) << "priority 3 comes first";
}

// With no list address and no cache, neither menu shows a promotion, and nothing is said.
TEST_F(PromoApp, WithoutAListTheMenusShowNoPromotion) {
    app_test::TempDir tmp;
    std::string data = (tmp.path() / "data").string();
    storeProgress(data);
    std::string menu = (tmp.path() / "menu.png").string();
    auto run = app_test::runApp(menuArgs(data, menu, 300, "", false));
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output.find("LoadListAds"), std::string::npos) << run.output;
    engine::DebugLog log;
    auto png = Texture::loadFile(log, menu);
    ASSERT_TRUE(png);
    // Every slot's place above the ground is sky.
    const std::uint32_t sky = png->getPixel32(kSkyX, kSkyY);
    int other = 0;
    for (int x : kStripX)
        for (int dx = -70; dx <= 70; dx += 5)
            for (int y = 102; y <= 188; y += 4) other += png->getPixel32(x + dx, y) != sky;
    EXPECT_EQ(other, 0) << "the strip shows nothing";

    std::string levels = (tmp.path() / "levels.png").string();
    run = app_test::runApp(menuArgs(data, levels, 180, tapPlay(tmp), false));
    ASSERT_EQ(run.status, 0) << run.output;
    png = Texture::loadFile(log, levels);
    ASSERT_TRUE(png);
    EXPECT_EQ(png->getPixel32(kTileIconX, kTileIconY), png->getPixel32(kPageBgX, kPageBgY))
        << "no promotion tile on the last map page";
    EXPECT_FALSE(std::filesystem::exists(tmp.path() / "data/store.dat"));
}

}  // namespace
