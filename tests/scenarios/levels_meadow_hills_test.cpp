#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/render/sprite_renderer.hpp"
#include "game/hazards/fire_control.hpp"
#include "support/level_checks.hpp"

namespace {

using level_checks::LevelRun;

// What the shared watcher does not count, read from the scene every frame:
//   firePopped   balloons last seen inside a fire's picture (what rose into it)
//   towerFell    blocks named "tower..." that turned over 30 degrees or dropped 0.3 m
class Watch {
  public:
    void frame(engine::Engine& e) {
        std::map<std::int64_t, engine::Vec3> now;
        for (engine::GameObject* b : e.findGameObjectsWithTag("enemy"))
            now[b->instanceId()] = b->transform().position();
        for (const auto& [id, at] : balloons_)
            if (!now.count(id) && inFire(e, at)) ++acted_["firePopped"];
        balloons_ = std::move(now);
        for (auto& go : e.objects()) {
            if (!go->isAlive() || go->name().rfind("tower", 0) != 0) continue;
            engine::Vec3 p = go->transform().position();
            float angle = go->transform().eulerAngles().z;
            auto [it, fresh] = towers_.try_emplace(go->instanceId(), Start{p, angle, false});
            Start& s = it->second;
            float turned = std::fabs(std::remainder(angle - s.angle, 360.0f));
            if (!fresh && !s.fell && (turned > 30 || s.at.y - p.y > 0.3f)) {
                s.fell = true;
                ++acted_["towerFell"];
            }
        }
    }
    int count(const std::string& what) const {
        auto it = acted_.find(what);
        return it == acted_.end() ? 0 : it->second;
    }

  private:
    struct Start {
        engine::Vec3 at;
        float angle;
        bool fell;
    };
    static bool inFire(engine::Engine& e, engine::Vec3 at) {
        for (auto* f : e.findObjectsOfType<game::FireControl>())
            if (auto* sr = f->getComponent<engine::SpriteRenderer>()) {
                engine::Rect r = sr->bounds();
                const float reach = 0.35f;  // a balloon's radius and a little
                if (at.x > r.x - reach && at.x < r.xMax() + reach && at.y > r.y - reach &&
                    at.y < r.yMax() + reach)
                    return true;
            }
        return false;
    }
    std::map<std::int64_t, engine::Vec3> balloons_;
    std::map<std::int64_t, Start> towers_;
    std::map<std::string, int> acted_;
};

// One row per level of the first two maps: how long its win script needs, and what must have
// acted by then for the win to count as the level's own.
struct LevelRow {
    int level;
    double seconds;
    std::vector<std::string> mustAct;     // keys of LevelRun::acted (or of Watch) at least 1
    std::vector<std::string> mustNotAct;  // and keys that must stay at 0
};

std::ostream& operator<<(std::ostream& os, const LevelRow& r) {
    return os << "level" << r.level;
}

const LevelRow kRows[] = {
    {1, 8, {"balloonPopped"}, {}},
    {2, 8, {"balloonPopped"}, {}},
    {3, 10, {"balloonPopped"}, {}},                            // the swaying balloon
    {4, 10, {"balloonPopped"}, {}},                            // lobbed over the wall
    {5, 11, {"blockDamaged", "blockBroken", "gone:lid"}, {}},  // the cracked glass lid
    {6, 14, {"balloonPopped"}, {"sheepDied"}},                 // over the sheep
    {7, 11, {"balloonPopped"}, {}},                            // through the window
    {8, 8, {"hingeReleased", "blockBroken", "gone:lid"}, {}},  // the dropped stone
    {9, 12, {"hingeReleased", "blockBroken", "balloonPopped"}, {"sheepDied"}},
    {10, 12, {"hingeReleased", "blockBroken", "gone:windowGlass", "balloonPopped"}, {"sheepDied"}},
    {11, 10, {"bombExploded", "bombInView", "balloonPopped"}, {}},    // lit from above
    {12, 15, {"homingExploded", "bombInView", "balloonPopped"}, {}},  // stopped over the pit
    {13, 8, {"firePopped"}, {}},  // the lid knocked out, the balloon rises into the fire
    {14, 9, {"towerFell", "bombInView", "balloonPopped"}, {}},      // the bomb off the tower
    {15, 10, {"bombInView", "blockDamaged", "balloonPopped"}, {}},  // the blue balloon's bomb
    {16, 8, {"blockBroken", "firePopped"}, {}},  // the crate broken, the balloon into the fire
    {17, 15, {"homingExploded", "bombInView", "blockBroken", "balloonPopped"}, {"sheepDied"}},
    {18, 9, {"hingeReleased", "bombInView", "balloonPopped"}, {}},  // the stone onto the bomb
    {19, 10, {"bombInView", "blockBroken", "firePopped"}, {}},      // the blast opens the lid
    {20, 14, {"towerFell", "bombInView", "balloonPopped"}, {"sheepDied"}},
};

class MeadowHills : public ::testing::TestWithParam<LevelRow> {};

TEST_P(MeadowHills, TheWinScriptWinsAndTheLevelsDevicesAct) {
    const LevelRow& row = GetParam();
    Watch watch;
    LevelRun r = level_checks::expectWinScriptWins(row.level, row.seconds,
                                                   [&](engine::Engine& e) { watch.frame(e); });
    if (!r.loaded) return;
    for (const std::string& what : row.mustAct)
        EXPECT_GE(r.count(what) + watch.count(what), 1) << what << ": " << r.describe();
    for (const std::string& what : row.mustNotAct)
        EXPECT_EQ(r.count(what) + watch.count(what), 0) << what << ": " << r.describe();
}

TEST_P(MeadowHills, StraightTapsAtTheBalloonsDoNotWinFromTheFourthLevelOn) {
    if (GetParam().level < 4) GTEST_SKIP() << "the first levels teach the straight shot";
    level_checks::expectStraightTapsDoNotWin(GetParam().level);
}

TEST_P(MeadowHills, WithNoInputTheLevelKeepsPlaying) {
    level_checks::expectIdleKeepsPlaying(GetParam().level);
}

TEST_P(MeadowHills, EveryObjectIsOnScreenAndClearOfTheTopBar) {
    level_checks::expectOnScreen(GetParam().level);
}

INSTANTIATE_TEST_SUITE_P(Levels, MeadowHills, ::testing::ValuesIn(kRows), [](const auto& info) {
    return "level" + std::to_string(info.param.level);
});

// The straight-tap script aims as a player would: on the first level, with nothing in the way,
// it wins.
TEST(StraightTaps, WinTheFirstLevel) {
    LevelRun r = level_checks::play(1, level_checks::straightTapScript(1), 10);
    EXPECT_TRUE(r.won()) << r.describe();
    EXPECT_EQ(r.count("balloonPopped"), r.balloonsAtStart);
}

}  // namespace
