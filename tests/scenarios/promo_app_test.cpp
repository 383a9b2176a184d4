#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/platform/app_info.hpp"
#include "engine/render/texture.hpp"
#include "game/promo/app_data_cache.hpp"
#include "scenarios/app_runner.hpp"
#include "support/loopback_server.hpp"

namespace {

using engine::Texture;

constexpr const char* kList = "/base/game1.txt";
// Screen pixels (origin bottom-left) of the demo page's strip icons and of the popup's first
// row of icons, from content/scenes/PromoDemo.json and templates/Kelvarin/DialogApps.json.
constexpr int kStripY = 360 - 230 + 15;
constexpr int kStripX[4] = {640 - 240, 640 - 80, 640 + 80, 640 + 240};
constexpr int kPopupY = 360 + 120 + 18;
constexpr int kPopupX[3] = {640 - 320, 640 - 160, 640};
const std::uint32_t kIcons[3] = {0xFF0000FFu, 0x00FF00FFu, 0x0000FFFFu};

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
        std::string doc = R"({"appsads":[)";
        for (int i = 0; i < 3; ++i)
            doc += R"({"id":)" + std::to_string(i) + R"(,"name1":"App )" + std::to_string(i) +
                   R"(","packageName":"com.maker.app)" + std::to_string(i) + R"(","icon":")" +
                   server.url("/icon" + std::to_string(i) + ".png") + R"(","priority":"1"},)";
        doc += R"({"id":9,"name1":"Us","packageName":")" + engine::AppInfo::packageId() +
               R"(","icon":"x","priority":1}]})";
        document = doc;
    }
    std::vector<std::string> args(const std::string& data, const std::string& shot, int frames) {
        return {"--headless", "--scene",    "PromoDemo",  "--frames", std::to_string(frames),
                "--seed",     "3",          "--data-dir", data,       "--screenshot",
                shot,         "--list-url", server.base()};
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
    auto png = Texture::loadFile(strip);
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
    png = Texture::loadFile(popup);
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
    auto png = Texture::loadFile(shot);
    ASSERT_TRUE(png);
    // The popup's dimming covers the page: the corner is darker than the background.
    engine::Color corner = png->getPixel(5, 5);
    EXPECT_LT(corner.b, 0.4f) << "the popup opened while the list was pending";
    EXPECT_FALSE(std::filesystem::exists(tmp.path() / "data/store.dat"));
}

}  // namespace
