#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/render/camera.hpp"
#include "game/hero/hero_bower.hpp"
#include "support/level_checks.hpp"

// The factory and space maps (levels 41-60), played from the real content: each level's win
// script wins it through its devices, straight taps at its balloons do not, left alone it keeps
// playing, and everything it shows is on screen below the top bar.

namespace {

using level_checks::LevelRun;

// One row per level: how long its win script needs, what must have acted by then (keys of
// LevelRun::acted, or of what this file watches itself, below), and when the player may first
// shoot (a tutorial's demonstration holds the bow until then).
struct LevelRow {
    int level;
    double seconds;
    std::vector<std::string> mustAct;
    double playFrom = 0;
};

std::ostream& operator<<(std::ostream& os, const LevelRow& r) {
    return os << "level" << r.level;
}

const std::string kLampBroken = "gone:streetLamp/streetLight";

const LevelRow kRows[] = {
    {41, 9, {kLampBroken, "weightFell"}},
    {42, 11, {"hingeReleased", "doorOpened"}},
    {43, 9, {"plankShoved", "ironBallThrown"}},
    {44, 11, {"gone:carrier", "doorOpened"}},
    {45, 11, {"boatShoved"}},
    {46, 9, {"hingeReleased", "doorOpened", "ironBallThrown"}},
    {47, 10, {kLampBroken, "doorOpened"}},
    {48, 9, {"boatShoved", "ironBallThrown"}},
    {49, 9, {kLampBroken, "gone:carrier", "weightFell"}},
    {50, 9, {"gone:carrier", "doorOpened", "ironBallThrown", kLampBroken}},
    {51, 9, {"ufoBombed"}},
    {52, 9, {"starTaken", "ufoBombed"}},
    {53, 15, {"heroHandedOver"}, 6},
    {54, 30, {"cameraZoomed", "ufoBombed"}},
    {55, 10, {"bombInView"}},
    {56, 11, {"ufoBombed", kLampBroken, "doorOpened"}},
    {57, 16, {"bombInView"}},
    {58, 16, {"bombInView"}},
    {59, 18, {"gone:carrier", "bombInView", "doorOpened"}},
    {60, 9, {"starTaken", "ufoBombed", kLampBroken, "doorOpened", "ironBallThrown"}},
};

// What the shared watcher does not count: read from the scene every frame.
class Watch {
  public:
    void frame(engine::Engine& e) {
        if (!started_) {
            started_ = true;
            for (const char* n : {"plank", "boat", "weight"})
                if (engine::GameObject* go = e.find(n)) start_[n] = go->transform().position();
        }
        moved(e, "plank", "plankShoved", 0.5f, false);
        moved(e, "boat", "boatShoved", 1.0f, false);
        moved(e, "weight", "weightFell", 1.0f, true);
        if (e.find("UfoAmmo(Clone)")) acted_["ufoBombed"] = 1;
        if (e.find("heavyBall(Clone)")) acted_["ironBallThrown"] = 1;
        if (engine::GameObject* hero = e.find("hero"))
            if (auto* bow = hero->getComponent<game::Hero_Bower>(); bow && bow->enabled())
                acted_["heroHandedOver"] = 1;
        if (engine::Camera* cam = engine::Camera::main(e.world());
            cam && cam->orthographicSize > 2.9f)
            acted_["cameraZoomed"] = 1;
    }
    int count(const std::string& what) const {
        auto it = acted_.find(what);
        return it == acted_.end() ? 0 : it->second;
    }

  private:
    void moved(engine::Engine& e, const char* name, const char* key, float by, bool down) {
        engine::GameObject* go = e.find(name);
        if (!go || !start_.count(name)) return;
        engine::Vec3 p = go->transform().position(), s = start_[name];
        if (down ? s.y - p.y > by : std::fabs(p.x - s.x) > by) acted_[key] = 1;
    }
    bool started_ = false;
    std::map<std::string, engine::Vec3> start_;
    std::map<std::string, int> acted_;
};

class FactorySpace : public ::testing::TestWithParam<LevelRow> {};

TEST_P(FactorySpace, TheWinScriptWinsAndTheLevelsDevicesAct) {
    const LevelRow& row = GetParam();
    Watch watch;
    LevelRun r = level_checks::expectWinScriptWins(row.level, row.seconds,
                                                   [&](engine::Engine& e) { watch.frame(e); });
    if (!r.loaded) return;
    for (const std::string& what : row.mustAct)
        EXPECT_GE(r.count(what) + watch.count(what), 1) << what << ": " << r.describe();
}

TEST_P(FactorySpace, StraightTapsAtTheBalloonsDoNotWin) {
    level_checks::expectStraightTapsDoNotWin(GetParam().level, GetParam().playFrom);
}

TEST_P(FactorySpace, WithNoInputTheLevelKeepsPlaying) {
    level_checks::expectIdleKeepsPlaying(GetParam().level);
}

TEST_P(FactorySpace, EveryObjectIsOnScreenAndClearOfTheTopBar) {
    level_checks::expectOnScreen(GetParam().level);
}

INSTANTIATE_TEST_SUITE_P(Levels, FactorySpace, ::testing::ValuesIn(kRows), [](const auto& info) {
    return "level" + std::to_string(info.param.level);
});

}  // namespace
