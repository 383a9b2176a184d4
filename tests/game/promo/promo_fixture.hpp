#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "engine/net/net_settings.hpp"
#include "engine/net/web_client.hpp"
#include "engine/platform/link_opener.hpp"
#include "engine/storage/data_folder.hpp"
#include "game/core/game_test_fixture.hpp"
#include "game/core/map_manager.hpp"
#include "game/promo/app_data_cache.hpp"
#include "game/promo/load_list_ads.hpp"
#include "support/loopback_server.hpp"

namespace game::test {

// A list server on loopback, the day of the month fixed at 10, and helpers to run the frames
// a download needs (a millisecond of real time apart, bounded).
class PromoTest : public GameTest {
  protected:
    static constexpr int kToday = 10;
    static inline const std::string kListPath = "/base/game1.txt";

    void SetUp() override {
        GameTest::SetUp();
        prepareRun();
    }
    // The next run on the same data folder, for tables of cases: a new engine with the same day
    // and limits (start the server after it, so the new world knows the list address).
    void freshRun() {
        newRun();
        prepareRun();
    }
    void TearDown() override {
        server.reset();
        GameTest::TearDown();
    }
    void startServer() {
        ASSERT_TRUE(server->start());
        e.world().service<engine::NetSettings>().setListUrl(server->base());
    }
    // A new server, for tables of cases.
    void freshServer() { server = std::make_unique<test_support::LoopbackServer>(); }
    void prepareRun() {
        LoadListAds::dayOfMonthSource(e.world()) = [] { return kToday; };
        LoadListAds::listLimits(e.world()).totalTimeoutMs = 1500;
    }

    // Runs frames until `done` holds or the bound is reached; true when it holds.
    bool runUntil(const std::function<bool()>& done, int maxFrames = 20000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            e.frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    // Frames until every web request has been delivered (and one more for its routine).
    void settle() {
        e.frame();
        e.frame();
        runUntil([this] { return e.system<engine::WebClient>()->pending() == 0; });
        e.frame();
    }

    // A scene with the map catalogue and its list loader, as the main menu has them.
    LoadListAds* loadLoaderScene(const std::string& extra = "") {
        load("menu", R"({"objects":[
          {"name":"UICanvas","components":[{"type":"Canvas"},{"type":"RectTransform"}]},
          {"name":"MapManager","components":[{"type":"MapManager"},{"type":"LoadListAds"}]})" +
                         extra + "]}");
        return MapManager::instance(e.world())->getComponent<LoadListAds>();
    }

    static std::string entry(int id, const std::string& name, const std::string& package,
                             const std::string& icon = "http://127.0.0.1:1/i.png",
                             int priority = 0) {
        return R"({"id":)" + std::to_string(id) + R"(,"name1":")" + name + R"(","packageName":")" +
               package + R"(","icon":")" + icon + R"(","priority":)" + std::to_string(priority) +
               "}";
    }
    static AppData listOf(int day, std::initializer_list<int> ids) {
        AppData d;
        d.id = day;
        for (int id : ids)
            d.listApp.emplace_back(id, "App " + std::to_string(id),
                                   "com.maker.app" + std::to_string(id),
                                   "http://127.0.0.1:1/" + std::to_string(id) + ".png", id);
        return d;
    }
    void writeCache(const std::string& bytes) {
        ASSERT_TRUE(e.world().dataFolder().writeAtomic("store.dat", bytes));
    }
    std::optional<std::string> cacheBytes() { return e.world().dataFolder().read("store.dat"); }

    std::unique_ptr<test_support::LoopbackServer> server =
        std::make_unique<test_support::LoopbackServer>();
};

}  // namespace game::test
