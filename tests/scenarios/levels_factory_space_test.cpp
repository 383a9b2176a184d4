#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/debug_log.hpp"
#include "engine/engine.hpp"
#include "engine/input/input.hpp"
#include "engine/input/touch_script.hpp"
#include "engine/physics/box_collider2d.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/audio/audio_manager.hpp"
#include "game/core/game_data.hpp"
#include "game/hero/hero_bower.hpp"
#include "game/level/camera_zoom.hpp"
#include "game/level/main_script.hpp"

// The factory and space maps, played from their real content: each level's win script wins it
// through its device, straight shots at its balloons do not, and left alone it neither wins nor
// fails.

namespace {

// What must have happened during a winning run, read from the scene as it plays.
enum class Acted {
    StreetLightBroken,  // the street light's head is gone, and what it bore fell
    DoorOpened,         // the lock took its key: its collider is off
    PlankShoved,        // the plank over the launcher's mouth was knocked away
    UfoBombed,          // a UFO dropped its bomb
    CarrierBurst,       // the drifting balloon that carried something is gone
    BoatShoved,         // the boat was knocked out of its place
    StarTaken,
    HeroHandedOver,  // the tutorial gave the bow to the player
    CameraZoomed,
};

struct LevelCase {
    int level;
    double seconds;  // enough for the script and the win sequence
    std::vector<Acted> acted;
    bool puzzle;            // straight shots at the balloons must not win it
    double playFrom = 0.5;  // when the player may first shoot (after a tutorial's demonstration)
};

const std::vector<LevelCase>& cases() {
    static const std::vector<LevelCase> all = {
        {41, 9, {Acted::StreetLightBroken}, true},
        {42, 11, {Acted::DoorOpened}, true},
        {43, 9, {Acted::PlankShoved}, true},
        {44, 11, {Acted::CarrierBurst, Acted::DoorOpened}, true},
        {45, 11, {Acted::BoatShoved}, true},
        {46, 9, {Acted::DoorOpened}, true},
        {47, 10, {Acted::StreetLightBroken, Acted::DoorOpened}, true},
        {48, 9, {Acted::BoatShoved}, true},
        {49, 9, {Acted::StreetLightBroken, Acted::CarrierBurst}, true},
        {50, 9, {Acted::CarrierBurst, Acted::DoorOpened, Acted::StreetLightBroken}, true},
        {51, 9, {Acted::UfoBombed}, true},
        {52, 9, {Acted::StarTaken, Acted::UfoBombed}, true},
        {53, 15, {Acted::HeroHandedOver}, true, 6.5},
        {54, 30, {Acted::CameraZoomed, Acted::UfoBombed}, true},
    };
    return all;
}

std::string levelName(int n) {
    return "level" + std::to_string(n);
}

class FactorySpaceLevels : public ::testing::TestWithParam<LevelCase> {
  protected:
    void SetUp() override {
        game::GameData::reset();
        game::MainScript::resetStatics();
        game::AudioManager::instance.reset();
        game::CameraZoom::instane.reset();
        engine::DebugLog::startCapture();
    }
    void TearDown() override {
        engine::DebugLog::stopCapture();
        game::MainScript::resetStatics();
    }
    std::string name() const { return levelName(GetParam().level); }
};

// The balloons' places as the scene file gives them.
std::vector<engine::Vec3> balloonsInFile(const std::string& level) {
    std::ifstream f(std::string(CONTENT_DIR) + "/scenes/" + level + ".json");
    nlohmann::json doc = nlohmann::json::parse(f, nullptr, false);
    std::vector<engine::Vec3> out;
    if (doc.is_discarded()) return out;
    for (const auto& o : doc.value("objects", nlohmann::json::array()))
        if (o.value("name", "") == "balloons")
            for (const auto& b : o.value("children", nlohmann::json::array())) {
                auto p = b["transform"]["position"];
                out.push_back({p[0].get<float>(), p[1].get<float>(), 0});
            }
    return out;
}

TEST_P(FactorySpaceLevels, TheWinScriptWinsThroughTheDevice) {
    engine::Engine e;
    ASSERT_TRUE(e.scenes().loadNow(name()));
    ASSERT_EQ(e.scenes().lastLoadErrors(), 0);
    engine::TouchScript script =
        engine::TouchScript::load(std::string(CONTENT_DIR) + "/input/" + name() + "_win.txt");
    ASSERT_TRUE(script.ok());
    ASSERT_TRUE(engine::Input::current()->play(script));
    e.runFrames(2);
    ASSERT_FALSE(e.findGameObjectsWithTag("enemy").empty());
    engine::GameObject* plank = e.find("plank");
    float plankX = plank ? plank->transform().position().x : 0;
    engine::GameObject* boat = e.find("boat");
    float boatX = boat ? boat->transform().position().x : 0;
    bool seen[9] = {};
    for (int i = 0; i < static_cast<int>(GetParam().seconds * 60); ++i) {
        e.frame();
        seen[int(Acted::StreetLightBroken)] |= e.find("streetLamp") && !e.find("streetLight");
        if (engine::GameObject* lock = e.find("lock"))
            seen[int(Acted::DoorOpened)] |= !lock->getComponent<engine::BoxCollider2D>()->enabled();
        if (engine::GameObject* p = e.find("plank"))
            seen[int(Acted::PlankShoved)] |= std::abs(p->transform().position().x - plankX) > 0.5f;
        seen[int(Acted::UfoBombed)] |= e.find("UfoAmmo(Clone)") != nullptr;
        seen[int(Acted::CarrierBurst)] |= !e.find("carrier");
        if (engine::GameObject* b = e.find("boat"))
            seen[int(Acted::BoatShoved)] |= b->transform().position().x - boatX > 1;
        seen[int(Acted::StarTaken)] |= !e.find("star");
        seen[int(Acted::HeroHandedOver)] |=
            e.find("hero")->getComponent<game::Hero_Bower>()->enabled();
        seen[int(Acted::CameraZoomed)] |=
            e.find("gameCamera")->getComponent<engine::Camera>()->orthographicSize > 2.9f;
    }
    for (Acted a : GetParam().acted) EXPECT_TRUE(seen[int(a)]) << name() << " device " << int(a);
    EXPECT_TRUE(game::MainScript::isWin) << name();
    EXPECT_FALSE(game::MainScript::isFail) << name();
    EXPECT_TRUE(e.findGameObjectsWithTag("enemy").empty()) << name();
}

// Two rounds of full-strength taps straight at each balloon, as a player who ignores the device
// would shoot.
TEST_P(FactorySpaceLevels, StraightShotsAtTheBalloonsDoNotWin) {
    if (!GetParam().puzzle) GTEST_SKIP() << name() << " is not a puzzle yet";
    engine::Engine e;
    ASSERT_TRUE(e.scenes().loadNow(name()));
    engine::Camera* cam = engine::Camera::main();
    ASSERT_TRUE(cam);
    std::vector<engine::Vec3> balloons = balloonsInFile(name());
    ASSERT_FALSE(balloons.empty());
    std::ostringstream text;
    double t = GetParam().playFrom;
    for (int round = 0; round < 2; ++round)
        for (const engine::Vec3& b : balloons) {
            engine::Vec3 s = cam->worldToScreenPoint(b);
            text << t << " down " << s.x << " " << s.y << "\n"
                 << t + 0.05 << " up " << s.x << " " << s.y << "\n";
            t += 1.5;
        }
    engine::TouchScript script = engine::TouchScript::fromText(text.str());
    ASSERT_TRUE(script.ok());
    ASSERT_TRUE(engine::Input::current()->play(script));
    e.runFrames(static_cast<int>((t + 6) * 60));
    EXPECT_FALSE(game::MainScript::isWin) << name();
}

TEST_P(FactorySpaceLevels, LeftAloneItNeitherWinsNorFails) {
    engine::Engine e;
    ASSERT_TRUE(e.scenes().loadNow(name()));
    e.runFrames(20 * 60);
    EXPECT_FALSE(game::MainScript::isWin) << name();
    EXPECT_FALSE(game::MainScript::isFail) << name();
    EXPECT_FALSE(e.findGameObjectsWithTag("enemy").empty()) << name();
}

// Every picture of the level is whole inside the 16:9 view and below the top bar (the level's
// stars and its top buttons).
TEST_P(FactorySpaceLevels, EverythingIsOnScreenBelowTheTopBar) {
    engine::Engine e;
    ASSERT_TRUE(e.scenes().loadNow(name()));
    e.runFrames(2);
    engine::Camera* cam = engine::Camera::main();
    ASSERT_TRUE(cam);
    float topBar = 720;
    for (const char* star : {"UICanvas/star0", "UICanvas/star1", "UICanvas/star2"})
        if (engine::GameObject* s = e.find(star))
            topBar = std::min(topBar, s->getComponent<engine::RectTransform>()->screenRect().y);
    for (engine::Button* b : e.findObjectsOfType<engine::Button>())
        if (b->gameObject()->activeInHierarchy())
            if (auto* rt = b->gameObject()->getComponent<engine::RectTransform>())
                if (rt->screenRect().y > 360) topBar = std::min(topBar, rt->screenRect().y);
    ASSERT_LT(topBar, 720);
    for (engine::SpriteRenderer* sr : e.findObjectsOfType<engine::SpriteRenderer>()) {
        engine::GameObject* go = sr->gameObject();
        if (!go->activeInHierarchy() || go->compareTag("ground")) continue;
        engine::Rect w = sr->bounds();
        engine::Vec3 lo = cam->worldToScreenPoint({w.x, w.y, 0});
        engine::Vec3 hi = cam->worldToScreenPoint({w.xMax(), w.yMax(), 0});
        EXPECT_GE(lo.x, -0.5f) << name() << " " << go->name();
        EXPECT_LE(hi.x, 1280.5f) << name() << " " << go->name();
        EXPECT_GE(lo.y, -0.5f) << name() << " " << go->name();
        EXPECT_LE(hi.y, topBar) << name() << " " << go->name() << " under the top bar";
    }
}

INSTANTIATE_TEST_SUITE_P(Maps, FactorySpaceLevels, ::testing::ValuesIn(cases()),
                         [](const auto& info) { return levelName(info.param.level); });

}  // namespace
