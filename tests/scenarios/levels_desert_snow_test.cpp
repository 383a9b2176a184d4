#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/engine.hpp"
#include "engine/physics/box_collider2d.hpp"
#include "engine/physics/circle_collider2d.hpp"
#include "engine/slicing/sliceable.hpp"
#include "game/hazards/glass_item.hpp"
#include "game/hazards/rotate_item.hpp"
#include "support/level_checks.hpp"

namespace {

using level_checks::LevelRun;

// What the shared watcher does not count: devices moved by their physics, seen by where their
// objects go. A hammer drops, a trap door swings open, a saw leaves its pin, a wheel falls off
// its shelf, a balloon rises out of its pen; a block loses levels while it lies on a grinder.
struct Moves {
    float hammerDrop = 0, doorTurn = 0, sawTravel = 0, wheelDrop = 0, balloonRise = 0;
    int groundLevels = 0;
};

// Whether a box collider's outline comes within `reach` of a point.
bool boxNear(const engine::BoxCollider2D& box, engine::Vec3 at, float reach) {
    const engine::Transform& t = box.transform();
    float a = -t.eulerAngles().z * engine::kDeg2Rad;
    engine::Vec3 p = t.position();
    engine::Vec3 s = t.lossyScale();
    // The point in the box's own frame.
    float dx = at.x - p.x, dy = at.y - p.y;
    float lx = (dx * std::cos(a) - dy * std::sin(a)) / std::fabs(s.x);
    float ly = (dx * std::sin(a) + dy * std::cos(a)) / std::fabs(s.y);
    engine::Vec2 half = box.size() * 0.5f;
    float ox = std::max(0.0f, std::fabs(lx) - half.x), oy = std::max(0.0f, std::fabs(ly) - half.y);
    return std::hypot(ox, oy) <= reach;
}

class MoveWatch {
  public:
    explicit MoveWatch(Moves& out) : out_(out) {}
    void operator()(engine::Engine& e) {
        if (!started_) {
            started_ = true;
            for (auto& o : e.objects())
                if (o->isAlive() && (watched(o->name()) || o->compareTag("enemy")))
                    start_.push_back({o.get(), o->transform().position()});
        }
        for (auto& [go, at] : start_) {
            if (!go) continue;
            engine::Vec3 p = go->transform().position();
            const std::string& n = go->name();
            if (n == "hammer") out_.hammerDrop = std::max(out_.hammerDrop, at.y - p.y);
            if (n == "wheel") out_.wheelDrop = std::max(out_.wheelDrop, at.y - p.y);
            if (n == "saw")
                out_.sawTravel = std::max(out_.sawTravel, std::hypot(p.x - at.x, p.y - at.y));
            if (n == "trapdoor") {
                float a = std::fmod(go->transform().eulerAngles().z, 360.0f);
                out_.doorTurn = std::max(out_.doorTurn, std::min(a, 360 - a));
            }
            if (go->compareTag("enemy")) out_.balloonRise = std::max(out_.balloonRise, p.y - at.y);
        }
        for (auto* g : e.findObjectsOfType<game::GlassItem>()) {
            auto* box = g->getComponent<engine::BoxCollider2D>();
            if (!g->SRenderer || !box) continue;
            auto [it, fresh] = levels_.try_emplace(g->gameObject()->instanceId(), g->level);
            if (!fresh && g->level < it->second && onAGrinder(e, *box))
                out_.groundLevels += it->second - g->level;
            it->second = g->level;
        }
    }

  private:
    static bool onAGrinder(engine::Engine& e, const engine::BoxCollider2D& box) {
        for (auto* r : e.findObjectsOfType<game::RotateItem>()) {
            auto* c = r->getComponent<engine::CircleCollider2D>();
            if (c && boxNear(box, r->transform().position(), c->radius() + 0.05f)) return true;
        }
        return false;
    }
    static bool watched(const std::string& n) {
        return n == "hammer" || n == "wheel" || n == "saw" || n == "trapdoor";
    }
    Moves& out_;
    bool started_ = false;
    std::vector<std::pair<engine::Ref<engine::GameObject>, engine::Vec3>> start_;
    std::map<std::int64_t, int> levels_;  // each block's level at the last frame
};

// One row per level of the desert and snow maps: how long its win script needs, what the shared
// watcher must have counted, and which devices must have moved.
struct LevelRow {
    int level;
    double seconds;
    std::vector<std::string> mustAct;  // keys of LevelRun::acted that must be at least 1
    int switches;                      // switches the win flips
    bool hammer, door, saw, wheel, rise;
    bool grind = false;  // a grinder wore a block down
};

std::ostream& operator<<(std::ostream& os, const LevelRow& r) {
    return os << "level" << r.level;
}

// clang-format off
const LevelRow kRows[] = {
    {21, 8, {"balloonPopped"}, 1, true, false, false, false, false},
    {22, 8, {"balloonPopped"}, 1, false, true, false, false, false},
    {23, 8, {"rocketLaunched", "rocketExploded"}, 1, false, false, false, false, false},
    {24, 8, {"balloonPopped"}, 1, false, false, true, false, false},
    {25, 8, {"rocketExploded"}, 0, false, false, false, false, false},
    {26, 8, {"rocketExploded"}, 1, false, false, true, false, false},
    {27, 10, {"balloonPopped"}, 2, true, true, false, false, false},
    {28, 14, {"rocketLaunched", "rocketExploded"}, 2, false, false, true, false, false},
    {29, 8, {"rocketExploded"}, 1, false, true, false, false, false},
    {30, 10, {"rocketExploded"}, 2, true, false, true, false, false},
    {31, 12, {"balloonPopped"}, 0, false, false, false, true, false},
    {32, 8, {"balloonPopped"}, 0, false, false, false, false, true},
    {33, 10, {"balloonPopped"}, 1, true, false, false, true, false},
    {34, 12, {"rocketExploded"}, 0, false, false, false, true, false},
    {35, 12, {"blockBroken", "gone:plate", "rocketExploded"}, 0, false, false, false, false, false, true},
    {36, 14, {"blockBroken", "gone:plank"}, 1, false, false, true, false, false, true},
    {37, 8, {"balloonPopped"}, 1, false, true, false, false, true},
    {38, 10, {"balloonPopped"}, 1, false, true, false, true, true},
    {39, 14, {"blockBroken", "gone:iceShelf/plate"}, 1, false, true, false, false, true, true},
    {40, 13, {"blockBroken", "gone:iceShelf/plate", "balloonPopped"}, 2, true, true, false, true, false, true},
};
// clang-format on

class DesertSnow : public ::testing::TestWithParam<LevelRow> {};

TEST_P(DesertSnow, TheWinScriptWinsThroughTheLevelsDevices) {
    const LevelRow& row = GetParam();
    Moves moved;
    LevelRun r = level_checks::expectWinScriptWins(row.level, row.seconds, MoveWatch(moved));
    if (!r.loaded) return;
    for (const std::string& what : row.mustAct)
        EXPECT_GE(r.count(what), 1) << what << ": " << r.describe();
    EXPECT_EQ(r.count("switchFlipped"), row.switches) << r.describe();
    EXPECT_TRUE(!row.hammer || moved.hammerDrop >= 1.0f) << "the hammer stayed up";
    EXPECT_TRUE(!row.door || moved.doorTurn >= 30.0f) << "the trap door stayed shut";
    EXPECT_TRUE(!row.saw || moved.sawTravel >= 0.5f) << "the saw stayed on its pin";
    EXPECT_TRUE(!row.wheel || moved.wheelDrop >= 1.0f) << "the wheel stayed on its shelf";
    EXPECT_TRUE(!row.rise || moved.balloonRise >= 0.5f) << "the balloon stayed in its pen";
    // A block wears down on its grinder level by level: the last level breaks it (and it is
    // gone), an arrow may have taken the first, so two are seen at least.
    EXPECT_TRUE(!row.grind || moved.groundLevels >= 2)
        << "the grinder wore down " << moved.groundLevels;
}

// Every level here is past the third: shooting straight at the balloons, where the scene puts
// them, never wins.
TEST_P(DesertSnow, StraightTapsAtTheBalloonsDoNotWin) {
    level_checks::expectStraightTapsDoNotWin(GetParam().level);
}

TEST_P(DesertSnow, WithNoInputTheLevelKeepsPlaying) {
    level_checks::expectIdleKeepsPlaying(GetParam().level);
}

TEST_P(DesertSnow, EverythingIsOnScreenAndClearOfTheTopBar) {
    level_checks::expectOnScreen(GetParam().level);
}

// The ice shelf's panes carry no slicing of their own: the shelf's group hands each its own when
// it starts, so that they break into loose pieces that keep the group's slice limit.
TEST(IceShelf, TheGroupHandsItsSlicingToThePanesSoTheyBreakIntoPieces) {
    engine::Engine e;
    engine::GameObject* tpl = e.templates().load("props/IceShelf");
    ASSERT_TRUE(tpl);
    engine::GameObject* shelf = e.instantiate(tpl, engine::Vec3{0, 0, 0}, engine::Vec3{0, 0, 0});
    ASSERT_TRUE(shelf);
    std::vector<engine::GameObject*> panes;
    for (engine::Transform* c : shelf->transform().children()) panes.push_back(c->gameObject());
    ASSERT_EQ(panes.size(), 2u);
    for (engine::GameObject* p : panes)
        EXPECT_FALSE(p->getComponent<engine::Sliceable>()) << p->name();
    e.frame();
    for (engine::GameObject* p : panes) {
        auto* s = p->getComponent<engine::Sliceable>();
        ASSERT_TRUE(s) << p->name();
        EXPECT_TRUE(s->enabled());
        EXPECT_TRUE(s->sliceLimit);
        EXPECT_EQ(s->maxSlices, 1);
    }

    // Broken as the grinder breaks it, the pane falls into pieces, each a first cut under the
    // group's limit.
    engine::GameObject* plate = shelf->transform().find("plate")->gameObject();
    ASSERT_TRUE(plate->getComponent<game::GlassItem>());
    plate->getComponent<game::GlassItem>()->takeDamage(4);
    e.frame();
    const auto pieces = e.findGameObjectsWithTag("PieceSlice");
    EXPECT_FALSE(pieces.empty());
    for (engine::GameObject* g : pieces) {
        auto* s = g->getComponent<engine::Sliceable>();
        ASSERT_TRUE(s) << g->name();
        EXPECT_TRUE(s->sliceLimit) << g->name();
        EXPECT_EQ(s->sliceCounter, 1) << g->name();
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, DesertSnow, ::testing::ValuesIn(kRows), [](const auto& info) {
    return "level" + std::to_string(info.param.level);
});

}  // namespace
