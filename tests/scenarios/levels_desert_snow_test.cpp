#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/debug_log.hpp"
#include "engine/engine.hpp"
#include "engine/input/input.hpp"
#include "engine/input/touch_script.hpp"
#include "engine/platform/random.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/audio/audio_manager.hpp"
#include "game/core/game_data.hpp"
#include "game/hazards/rocket.hpp"
#include "game/hazards/switch_hammer.hpp"
#include "game/hazards/switch_hinge.hpp"
#include "game/hazards/switch_rocket.hpp"
#include "game/hazards/switch_saw.hpp"
#include "game/level/camera_zoom.hpp"
#include "game/level/main_script.hpp"

using namespace engine;

namespace {

// What a level's devices must have done by the end of its winning run.
enum Acted : unsigned {
    kHammerDropped = 1,    // a hammer went down a metre or more from where it rests
    kDoorOpened = 2,       // a trap door turned 30 degrees or more
    kSawFreed = 4,         // a saw left its pin
    kRocketFlew = 8,       // a rocket was fired along a path
    kRocketExploded = 16,  // a rocket's blast went off
    kWheelFell = 32,       // a wheel dropped a metre or more
    kBalloonRose = 64      // a balloon rose half a metre or more before it popped
};

struct LevelCase {
    int level;
    unsigned acted;
};

std::ostream& operator<<(std::ostream& os, const LevelCase& c) {
    return os << "level" << c.level;
}

struct Outcome {
    bool won = false;
    bool failed = false;
    unsigned acted = 0;
};

class LevelsDesertSnow : public ::testing::TestWithParam<LevelCase> {
  protected:
    void SetUp() override {
        game::GameData::reset();
        game::MainScript::resetStatics();
        game::AudioManager::instance.reset();
        game::CameraZoom::instane.reset();
        // The rockets' first marker is drawn at random; the win scripts are timed for seed 1.
        Random::seed(1);
        DebugLog::startCapture();
        ASSERT_TRUE(e.scenes().loadNow(name()));
        ASSERT_EQ(e.scenes().lastLoadErrors(), 0);
        e.runFrames(1);
    }
    void TearDown() override {
        DebugLog::stopCapture();
        game::MainScript::resetStatics();
    }
    std::string name() const { return "level" + std::to_string(GetParam().level); }

    // Plays the script (if any) for the given seconds, watching the level's devices.
    Outcome play(const TouchScript* script, double seconds) {
        if (script) {
            EXPECT_TRUE(Input::current()->play(*script));
        }
        struct Watched {
            Ref<GameObject> go;
            Vec3 start;
        };
        std::vector<Watched> hammers, doors, saws, wheels, balloons;
        for (auto& o : e.objects()) {
            if (!o->isAlive()) continue;
            Vec3 at = o->transform().position();
            if (o->name() == "hammer") hammers.push_back({o.get(), at});
            if (o->name() == "trapdoor") doors.push_back({o.get(), at});
            if (o->name() == "saw") saws.push_back({o.get(), at});
            if (o->name() == "wheel") wheels.push_back({o.get(), at});
            if (o->compareTag("enemy")) balloons.push_back({o.get(), at});
        }
        Outcome out;
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            e.frame();
            for (auto& h : hammers)
                if (h.go && h.start.y - h.go->transform().position().y >= 1.0f)
                    out.acted |= kHammerDropped;
            for (auto& d : doors) {
                float a = d.go ? std::fmod(d.go->transform().eulerAngles().z, 360.0f) : 0;
                if (std::min(a, 360 - a) >= 30) out.acted |= kDoorOpened;
            }
            for (auto& s : saws) {
                Vec3 p = s.go ? s.go->transform().position() : s.start;
                if (std::hypot(p.x - s.start.x, p.y - s.start.y) >= 0.5f) out.acted |= kSawFreed;
            }
            for (auto& w : wheels)
                if (w.go && w.start.y - w.go->transform().position().y >= 1.0f)
                    out.acted |= kWheelFell;
            for (auto& b : balloons)
                if (b.go && b.go->transform().position().y - b.start.y >= 0.5f)
                    out.acted |= kBalloonRose;
            for (auto* r : e.findObjectsOfType<game::Rocket>()) {
                if (r->isACtiveMove) out.acted |= kRocketFlew;
                if (r->isACtiveBoom) out.acted |= kRocketExploded;
            }
            out.won = out.won || game::MainScript::isWin;
            out.failed = out.failed || game::MainScript::isFail;
        }
        return out;
    }

    Engine e;
};

// The winning script wins, and on the way every device the level is built on did its part and
// every switch was worked.
TEST_P(LevelsDesertSnow, TheWinScriptWinsThroughTheLevelsDevices) {
    TouchScript script =
        TouchScript::load(std::string(CONTENT_DIR) + "/input/" + name() + "_win.txt");
    ASSERT_TRUE(script.ok());
    Outcome out = play(&script, 14);
    EXPECT_TRUE(out.won);
    EXPECT_FALSE(out.failed);
    EXPECT_EQ(out.acted & GetParam().acted, GetParam().acted)
        << "devices that acted: " << out.acted;
    for (auto* s : e.findObjectsOfType<game::SwitchHammer>()) EXPECT_FALSE(s->isOn);
    for (auto* s : e.findObjectsOfType<game::SwitchHinge>()) EXPECT_FALSE(s->isOn);
    for (auto* s : e.findObjectsOfType<game::SwitchRocket>()) EXPECT_FALSE(s->isOn);
    for (auto* s : e.findObjectsOfType<game::SwitchSaw>()) EXPECT_FALSE(s->isOn);
}

// Shooting straight at each balloon, where the scene puts it, wins nothing: the balloons sit
// behind stone, in pens, or under roofs.
TEST_P(LevelsDesertSnow, StraightTapsAtTheBalloonsDoNotWin) {
    Camera* cam = Camera::main();
    ASSERT_TRUE(cam);
    std::ostringstream text;
    double t = 0.5;
    for (GameObject* b : e.findGameObjectsWithTag("enemy")) {
        Vec3 p = cam->worldToScreenPoint(b->transform().position());
        text << t << " down " << p.x << " " << p.y << "\n"
             << t + 0.05 << " up " << p.x << " " << p.y << "\n";
        t += 1.5;
    }
    TouchScript script = TouchScript::fromText(text.str());
    ASSERT_TRUE(script.ok());
    Outcome out = play(&script, t + 8);
    EXPECT_FALSE(out.won);
}

// Left alone, a level neither wins nor fails.
TEST_P(LevelsDesertSnow, WithNoInputTheLevelIsStillPlayingAfter20Seconds) {
    Outcome out = play(nullptr, 20);
    EXPECT_FALSE(out.won);
    EXPECT_FALSE(out.failed);
    EXPECT_FALSE(e.findGameObjectsWithTag("enemy").empty());
}

// Every picture of the level is inside the 16:9 view and below the top bar's stars and buttons.
TEST_P(LevelsDesertSnow, EverythingIsOnScreenAndClearOfTheTopBar) {
    Camera* cam = Camera::main();
    ASSERT_TRUE(cam);
    float barBottom = static_cast<float>(e.config().height);
    for (Button* b : e.findObjectsOfType<Button>())
        if (b->gameObject()->activeInHierarchy())
            if (auto* rt = b->gameObject()->getComponent<RectTransform>())
                if (rt->screenRect().y > e.config().height / 2)
                    barBottom = std::min(barBottom, rt->screenRect().y);
    for (const char* star : {"UICanvas/star0", "UICanvas/star1", "UICanvas/star2"})
        if (GameObject* s = e.find(star))
            barBottom = std::min(barBottom, s->getComponent<RectTransform>()->screenRect().y);
    ASSERT_LT(barBottom, e.config().height);
    for (auto& o : e.objects()) {
        auto* sr = o->getComponent<SpriteRenderer>();
        if (!sr || !o->isAlive() || o->compareTag("ground")) continue;
        Rect w = sr->bounds();
        Vec3 lo = cam->worldToScreenPoint({w.x, w.y, 0});
        Vec3 hi = cam->worldToScreenPoint({w.xMax(), w.yMax(), 0});
        EXPECT_GE(lo.x, 0) << o->name();
        EXPECT_GE(lo.y, 0) << o->name();
        EXPECT_LE(hi.x, e.config().width) << o->name();
        EXPECT_LE(hi.y, barBottom) << o->name() << " reaches under the top bar";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Desert, LevelsDesertSnow,
    ::testing::Values(LevelCase{21, kHammerDropped}, LevelCase{22, kDoorOpened},
                      LevelCase{23, kRocketFlew | kRocketExploded}, LevelCase{24, kSawFreed},
                      LevelCase{25, kRocketExploded}, LevelCase{26, kSawFreed | kRocketExploded},
                      LevelCase{27, kHammerDropped | kDoorOpened},
                      LevelCase{28, kSawFreed | kRocketFlew | kRocketExploded},
                      LevelCase{29, kDoorOpened | kRocketExploded},
                      LevelCase{30, kHammerDropped | kSawFreed | kRocketExploded}),
    [](const auto& info) { return "level" + std::to_string(info.param.level); });

INSTANTIATE_TEST_SUITE_P(Snow, LevelsDesertSnow,
                         ::testing::Values(LevelCase{31, kWheelFell}, LevelCase{32, kBalloonRose}),
                         [](const auto& info) {
                             return "level" + std::to_string(info.param.level);
                         });

}  // namespace
