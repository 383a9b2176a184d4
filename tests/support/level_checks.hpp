#pragma once
// Plays a level of the shipped content in an engine of its own and reports what happened:
// how it ended, and which of its devices acted on the way. The level tests of every map use
// it, so a level's test names the devices that must have acted rather than only "won".
//
//   level_checks::LevelRun r = level_checks::play(14, level_checks::winScript(14), 12);
//   EXPECT_TRUE(r.won());
//   EXPECT_GE(r.count("bombInView"), 1);
//
// What the run reads of the world (the level flags, the input, the main camera) is reached
// here only, in one place.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/debug_log.hpp"
#include "engine/core/rect.hpp"
#include "engine/engine.hpp"
#include "engine/input/input.hpp"
#include "engine/input/touch_script.hpp"
#include "engine/physics/box_collider2d.hpp"
#include "engine/platform/random.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/time/time.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/core/game_data.hpp"
#include "game/core/game_state.hpp"
#include "game/hazards/bomb.hpp"
#include "game/hazards/fire_control.hpp"
#include "game/hazards/glass_item.hpp"
#include "game/hazards/hammer_trap.hpp"
#include "game/hazards/hinge_blade.hpp"
#include "game/hazards/lock_door.hpp"
#include "game/hazards/move_wheel.hpp"
#include "game/hazards/rocket.hpp"
#include "game/hazards/rotate_item.hpp"
#include "game/hazards/shot_ball_machine.hpp"
#include "game/hazards/switch.hpp"
#include "game/hazards/switch_hammer.hpp"
#include "game/hazards/switch_hinge.hpp"
#include "game/hazards/switch_rocket.hpp"
#include "game/hazards/switch_saw.hpp"
#include "game/hazards/ufo.hpp"
#include "game/level/main_script.hpp"
#include "game/objects/balloon_hinge.hpp"
#include "game/objects/boat_manager.hpp"
#include "game/objects/sheep.hpp"
#include "game/objects/star_item.hpp"

namespace level_checks {

// The screen every check uses unless told otherwise: the default landscape window.
constexpr int kWidth = 1280, kHeight = 720;

inline std::string levelName(int n) {
    return "level" + std::to_string(n);
}

inline std::string contentPath(const std::string& relative) {
    return std::string(CONTENT_DIR) + "/" + relative;
}

// The level's own winning touch script, content/input/levelN_win.txt (empty when missing).
inline std::string winScript(int n) {
    std::FILE* f = std::fopen(contentPath("input/" + levelName(n) + "_win.txt").c_str(), "rb");
    if (!f) return "";
    std::string text;
    char buf[4096];
    while (size_t got = std::fread(buf, 1, sizeof buf, f)) text.append(buf, got);
    std::fclose(f);
    return text;
}

// How a run ended, and what acted during it. Counts are keyed by what acted:
//   pieces          pieces made by breaking blocks
//   blockBroken     blocks (wood or glass, with a picture) that broke
//   blockDamaged    blocks that lost a level without breaking (or before)
//   bombExploded    bombs that went off, anywhere; bombInView inside the camera's view
//   homingExploded  homing bombs that went off
//   rocketLaunched, rocketExploded
//   fireBurnt       burns a fire started on a wooden or glass block
//   sheepDied
//   switchFlipped   switches of any kind turned from their start state
//   doorOpened      locked doors opened by their key
//   starTaken       star items picked up
//   hingeReleased   objects that let their balloons go when an arrow touched them
//   ballLaunched    balls thrown into the level
//   ufoHit          health a UFO lost
//   cargoDropped    children a boat dropped
//   ground          blocks a grinder started to grind
//   balloonPopped
//   gone:PATH       objects (by path from their root, "tower/roof") present at the start and
//                   gone at the end; interface widgets are not counted
struct LevelRun {
    bool loaded = false;
    int loadErrors = 0;
    bool scriptOk = true;
    bool wonFlag = false;
    bool failedFlag = false;
    double endTime = -1;  // level time when the outcome was first seen, -1 while playing
    double seconds = 0;   // level time at the end of the run
    int arrowsAtStart = 0;
    int arrowsLeft = 0;
    int balloonsAtStart = 0;
    std::map<std::string, int> acted;

    bool won() const { return wonFlag && !failedFlag; }
    bool failed() const { return failedFlag; }
    bool playing() const { return !wonFlag && !failedFlag; }
    int count(const std::string& what) const {
        auto it = acted.find(what);
        return it == acted.end() ? 0 : it->second;
    }
    // One line for a failure message: the outcome and every count.
    std::string describe() const {
        std::ostringstream os;
        os << (!loaded ? "not loaded" : won() ? "won" : failed() ? "failed" : "playing");
        if (endTime >= 0) os << " at " << endTime << " s";
        os << " (ran " << seconds << " s, arrows " << arrowsLeft << "/" << arrowsAtStart << ")";
        for (const auto& [k, v] : acted) os << " " << k << "=" << v;
        return os.str();
    }
};

// A fresh run: the level flags and the shared game state back at their start, a fixed seed.
inline void resetForRun(engine::Engine& e, unsigned seed = 20) {
    e.world().service<engine::Random>().seed(seed);
}

// Watches the devices of a running level frame by frame; see LevelRun for what it counts.
class Watcher {
  public:
    explicit Watcher(engine::Engine& e) : e_(e) {
        for (auto* g : e.findObjectsOfType<game::GlassItem>())
            if (g->SRenderer) blocks_[g->gameObject()->instanceId()] = {g, g->level};
        for (auto* s : e.findObjectsOfType<game::SwitchHammer>()) switches_.push_back(state(s));
        for (auto* s : e.findObjectsOfType<game::SwitchHinge>()) switches_.push_back(state(s));
        for (auto* s : e.findObjectsOfType<game::SwitchRocket>()) switches_.push_back(state(s));
        for (auto* s : e.findObjectsOfType<game::SwitchSaw>()) switches_.push_back(state(s));
        for (auto* b : e.findObjectsOfType<game::BoatManager>())
            boats_.push_back({b, b->transform().children().size()});
        for (auto* u : e.findObjectsOfType<game::UFO>()) ufos_.push_back({u, u->health});
        for (auto& go : e.objects())
            if (go->isAlive() && go->activeInHierarchy() && !go->transform().parent())
                named(*go, startNames_);
    }

    void frame(LevelRun& run) {
        auto bump = [&](const std::string& k, int by = 1) { run.acted[k] += by; };
        for (GameObject* p : e_.findGameObjectsWithTag("PieceSlice"))
            if (pieces_.insert(p->instanceId()).second) bump("pieces");
        for (GameObject* b : e_.findGameObjectsWithTag("Ball"))
            if (balls_.insert(b->instanceId()).second) bump("ballLaunched");
        for (auto& [id, blk] : blocks_) {
            game::GlassItem* g = blk.item.get();
            if (!blk.broken && (!g || g->isCrash || g->level <= 0)) {
                blk.broken = true;
                bump("blockBroken");
            } else if (!blk.damaged && g && g->level < blk.startLevel) {
                blk.damaged = true;
                bump("blockDamaged");
            }
        }
        engine::Camera* cam = engine::Camera::main(e_.world());
        for (auto* b : e_.findObjectsOfType<game::Bomb>()) {
            if (!b->IsExploer() || !exploded_.insert(b->gameObject()->instanceId()).second)
                continue;
            bump(b->isSmartBoom ? "homingExploded" : "bombExploded");
            if (cam && inView(*cam, b->transform().position())) bump("bombInView");
        }
        for (auto* r : e_.findObjectsOfType<game::Rocket>()) {
            std::int64_t id = r->gameObject()->instanceId();
            if (r->isACtiveMove && launched_.insert(id).second) bump("rocketLaunched");
            if (r->isACtiveBoom && rocketsBlown_.insert(id).second) bump("rocketExploded");
        }
        for (auto* f : e_.findObjectsOfType<game::FireControl>()) {
            bool& was = fireWaiting_[f->gameObject()->instanceId()];
            if (f->waiting && !was) bump("fireBurnt");
            was = f->waiting;
        }
        for (auto* s : e_.findObjectsOfType<game::Sheep>())
            if (s->isDead() && deadSheep_.insert(s->gameObject()->instanceId()).second)
                bump("sheepDied");
        for (auto& sw : switches_)
            if (!sw.flipped && sw.isOn && *sw.isOn() != sw.startOn) {
                sw.flipped = true;
                bump("switchFlipped");
            }
        for (auto* d : e_.findObjectsOfType<game::LockDoor>()) {
            auto* box = d->getComponent<engine::BoxCollider2D>();
            if (box && !box->enabled() && doors_.insert(d->gameObject()->instanceId()).second)
                bump("doorOpened");
        }
        for (auto* s : e_.findObjectsOfType<game::StarItem>())
            if (s->isTrigger && stars_.insert(s->gameObject()->instanceId()).second)
                bump("starTaken");
        for (auto* h : e_.findObjectsOfType<game::BalloonHinge>())
            if (h->hitted() && hinges_.insert(h->gameObject()->instanceId()).second)
                bump("hingeReleased");
        for (auto* g : e_.findObjectsOfType<game::RotateItem>())
            for (const auto& [id, reports] : g->listObjEffect)
                if (reports > 0 && ground_.insert(id).second) bump("ground");
        for (auto& [boat, children] : boats_)
            if (game::BoatManager* b = boat.get()) {
                size_t now = b->transform().children().size();
                if (now < children) bump("cargoDropped", static_cast<int>(children - now));
                children = now;
            }
        for (auto& [ufo, health] : ufos_)
            if (game::UFO* u = ufo.get()) {
                if (u->health < health) bump("ufoHit", health - u->health);
                health = u->health;
            }
    }

    // Counts what only the end of the run tells: popped balloons, objects gone.
    void finish(LevelRun& run, int balloonsAtStart) {
        int left = static_cast<int>(e_.findGameObjectsWithTag("enemy").size());
        run.acted["balloonPopped"] = std::max(0, balloonsAtStart - left);
        std::set<std::string> now;
        for (auto& go : e_.objects())
            if (!go->transform().parent()) named(*go, now);
        for (const std::string& n : startNames_)
            if (!now.count(n)) run.acted["gone:" + n] = 1;
    }

  private:
    using GameObject = engine::GameObject;
    struct Block {
        engine::Ref<game::GlassItem> item;
        int startLevel = 4;
        bool broken = false, damaged = false;
    };
    struct Switch {
        std::function<const bool*()> isOn;
        bool startOn = true;
        bool flipped = false;
    };
    template <class S>
    static Switch state(S* s) {
        engine::Ref<S> ref(s);
        return {[ref]() -> const bool* { return ref ? &ref.get()->isOn : nullptr; }, s->isOn};
    }
    static bool inView(const engine::Camera& cam, engine::Vec3 p) {
        engine::Vec3 eye = cam.transform().position();
        engine::Vec2 half = cam.halfExtents();
        return std::fabs(p.x - eye.x) <= half.x && std::fabs(p.y - eye.y) <= half.y;
    }
    // The names of a live tree, by path from its root ("root/child").
    // Interface widgets are left out: panels rename their buttons as they open.
    static void named(const GameObject& go, std::set<std::string>& out,
                      const std::string& at = "") {
        if (!go.isAlive() || go.getComponent<engine::RectTransform>()) return;
        std::string path = at.empty() ? go.name() : at + "/" + go.name();
        out.insert(path);
        for (engine::Transform* c : go.transform().children()) named(*c->gameObject(), out, path);
    }

    engine::Engine& e_;
    std::map<std::int64_t, Block> blocks_;
    std::vector<Switch> switches_;
    std::vector<std::pair<engine::Ref<game::BoatManager>, size_t>> boats_;
    std::vector<std::pair<engine::Ref<game::UFO>, int>> ufos_;
    std::set<std::int64_t> pieces_, balls_, exploded_, launched_, rocketsBlown_, deadSheep_, doors_,
        stars_, hinges_, ground_;
    std::map<std::int64_t, bool> fireWaiting_;
    std::set<std::string> startNames_;
};

// Plays level n with the given touch script (its text; empty for no input) for `seconds` of
// level time on a width x height screen. `onFrame`, when given, sees the engine every frame;
// `seed` seeds the run's random source.
inline LevelRun play(int n, const std::string& script, double seconds, int width = kWidth,
                     int height = kHeight,
                     const std::function<void(engine::Engine&)>& onFrame = nullptr,
                     unsigned seed = 20) {
    LevelRun run;
    engine::EngineConfig config;
    config.width = width;
    config.height = height;
    engine::Engine e(config);
    resetForRun(e, seed);
    e.world().log().startCapture();
    run.loaded = e.scenes().loadNow(levelName(n));
    run.loadErrors = e.scenes().lastLoadErrors();
    if (run.loaded) {
        if (!script.empty()) {
            engine::TouchScript touches = engine::TouchScript::fromText(script, levelName(n));
            run.scriptOk = touches.ok() && e.system<engine::Input>()->play(touches);
        }
        e.frame();
        run.arrowsAtStart = game::GameData::getInstance(e.world()).nAnmu;
        run.balloonsAtStart = static_cast<int>(e.findGameObjectsWithTag("enemy").size());
        Watcher watch(e);
        const bool& isWin = game::MainScript::isWin(e.world());
        const bool& isFail = game::MainScript::isFail(e.world());
        int frames = static_cast<int>(std::ceil(seconds * 60));
        for (int i = 0; i < frames; ++i) {
            e.frame();
            watch.frame(run);
            if (onFrame) onFrame(e);
            if ((isWin || isFail) && run.endTime < 0) {
                run.endTime = e.world().time().timeSinceLevelLoad();
                run.wonFlag = isWin;
                run.failedFlag = isFail;
            }
        }
        // A sheep that dies after the win still sets the fail flag: the last word counts.
        run.wonFlag = run.wonFlag || isWin;
        run.failedFlag = run.failedFlag || isFail;
        run.seconds = e.world().time().timeSinceLevelLoad();
        run.arrowsLeft = game::GameData::getInstance(e.world()).nAnmu;
        watch.finish(run, run.balloonsAtStart);
    }
    e.world().log().stopCapture();
    return run;
}

// No touches at all for `seconds` (20 unless told).
inline LevelRun idle(int n, double seconds = 20) {
    return play(n, "", seconds);
}

// Replays level n's win script for `seconds` with `seed` and expects it to load cleanly and win;
// the run is returned for the caller's checks of what acted.
inline LevelRun expectWinScriptWins(int n, double seconds,
                                    const std::function<void(engine::Engine&)>& onFrame = nullptr,
                                    unsigned seed = 20) {
    const std::string script = winScript(n);
    EXPECT_FALSE(script.empty()) << "no win script";
    LevelRun r = play(n, script, seconds, kWidth, kHeight, onFrame, seed);
    EXPECT_TRUE(r.loaded);
    EXPECT_EQ(r.loadErrors, 0);
    EXPECT_TRUE(r.scriptOk);
    EXPECT_TRUE(r.won()) << r.describe();
    return r;
}

// A level's balloons and hero as its first frame shows them on a width x height screen.
struct Placement {
    std::string name;
    engine::Vec3 world;
    engine::Vec3 screen;  // pixels, origin bottom-left
};
struct Layout {
    bool loaded = false;
    engine::Vec3 hero, heroScreen;
    std::vector<Placement> balloons;
    int arrows = 0;
    float pixelsPerUnit = 0;
};

inline Layout layoutOf(int n, int width = kWidth, int height = kHeight) {
    Layout out;
    engine::EngineConfig config;
    config.width = width;
    config.height = height;
    engine::Engine e(config);
    resetForRun(e);
    e.world().log().startCapture();
    out.loaded = e.scenes().loadNow(levelName(n));
    engine::Camera* cam = out.loaded ? engine::Camera::main(e.world()) : nullptr;
    if (cam) {
        e.frame();
        out.pixelsPerUnit = cam->pixelsPerUnit();
        out.arrows = game::GameData::getInstance(e.world()).nAnmu;
        if (engine::GameObject* hero = e.find("hero")) {
            out.hero = hero->transform().position();
            out.heroScreen = cam->worldToScreenPoint(out.hero);
        }
        for (engine::GameObject* b : e.findGameObjectsWithTag("enemy")) {
            engine::Vec3 w = b->transform().position();
            out.balloons.push_back({b->name(), w, cam->worldToScreenPoint(w)});
        }
    }
    e.world().log().stopCapture();
    return out;
}

// Taps straight at every balloon of the level, as its scene places them: nearest first, one
// tap each, `lift` world units above the balloon (a tap shoots at full strength, and level1's
// win script aims 0.4 above to meet the arrow's drop), round after round until the arrows run
// out (`rounds` < 0) or for the given number of rounds.
inline std::string straightTapScript(int n, float lift = 0.4f, int rounds = -1,
                                     double every = 1.5) {
    Layout l = layoutOf(n);
    if (l.balloons.empty()) return "";
    std::sort(l.balloons.begin(), l.balloons.end(), [&](const Placement& a, const Placement& b) {
        return engine::Vec3::distance(a.world, l.hero) < engine::Vec3::distance(b.world, l.hero);
    });
    int budget = l.arrows < 0 ? 2 * static_cast<int>(l.balloons.size()) : l.arrows;
    int taps = rounds < 0 ? budget : rounds * static_cast<int>(l.balloons.size());
    taps = std::min(taps, budget);
    std::ostringstream os;
    os << "# straight taps at the balloons of " << levelName(n) << "\n";
    double t = 0.5;
    for (int i = 0; i < taps; ++i, t += every) {
        const Placement& b = l.balloons[static_cast<size_t>(i) % l.balloons.size()];
        int x = static_cast<int>(std::lround(b.screen.x));
        int y = static_cast<int>(std::lround(b.screen.y + lift * l.pixelsPerUnit));
        os << t << " down " << x << " " << y << "\n" << t + 0.05 << " up " << x << " " << y << "\n";
    }
    return os.str();
}

// What a player sees of a level: every drawn object's whole picture inside the view and clear
// of the top bar (the band the level canvas's top widgets take), as problems in words.
struct ScreenCheck {
    // Objects exempt by name (moved in on purpose) and tags never checked (the ground runs past
    // the edges by design; effects come and go).
    std::set<std::string> exemptNames;
    std::set<std::string> exemptTags{"ground"};
    int width = kWidth, height = kHeight;
    bool checkTopBar = true;
    // Only objects this accepts are checked (all when empty).
    std::function<bool(engine::GameObject&)> only;
};

// The lowest edge of the top bar's widgets, in screen pixels from the bottom.
inline float topBarBottom(engine::Engine& e, int height) {
    float bottom = static_cast<float>(height);
    engine::GameObject* canvas = e.find("UICanvas");
    if (!canvas) return bottom;
    for (engine::Transform* c : canvas->transform().children()) {
        engine::GameObject* go = c->gameObject();
        auto* rt = go->getComponent<engine::RectTransform>();
        if (!go->activeInHierarchy() || !rt) continue;
        engine::Rect r = rt->screenRect();
        // Only what hangs from the top edge: full-screen panels and the bottom text are not it.
        if (r.yMax() < height - 1 || r.height > height / 4.0f) continue;
        bottom = std::min(bottom, r.y);
    }
    return bottom;
}

inline std::vector<std::string> screenProblems(int n, const ScreenCheck& check = {}) {
    std::vector<std::string> problems;
    engine::EngineConfig config;
    config.width = check.width;
    config.height = check.height;
    engine::Engine e(config);
    resetForRun(e);
    e.world().log().startCapture();
    if (!e.scenes().loadNow(levelName(n))) {
        problems.push_back(levelName(n) + " does not load");
    } else {
        e.runFrames(2);  // the level has started: what it hides at start is hidden
        engine::Camera* cam = engine::Camera::main(e.world());
        float band = topBarBottom(e, check.height);
        for (auto* sr : e.findObjectsOfType<engine::SpriteRenderer>()) {
            engine::GameObject* go = sr->gameObject();
            if (!cam || !go->activeInHierarchy() || !sr->enabled()) continue;
            if (check.exemptNames.count(go->name()) || check.exemptTags.count(go->tag()) ||
                go->tag().find("Fx") != std::string::npos)
                continue;
            if (check.only && !check.only(*go)) continue;
            engine::Rect w = sr->bounds();
            engine::Vec3 a = cam->worldToScreenPoint({w.x, w.y, 0});
            engine::Vec3 b = cam->worldToScreenPoint({w.xMax(), w.yMax(), 0});
            std::ostringstream os;
            os << go->name() << " [" << a.x << ".." << b.x << " x " << a.y << ".." << b.y << "]";
            const float slack = 0.5f;
            if (a.x < -slack || a.y < -slack || b.x > check.width + slack ||
                b.y > check.height + slack)
                problems.push_back(os.str() + " is not wholly on a " + std::to_string(check.width) +
                                   "x" + std::to_string(check.height) + " screen");
            else if (check.checkTopBar && b.y > band + slack)
                problems.push_back(os.str() + " reaches into the top bar (below " +
                                   std::to_string(band) + ")");
        }
    }
    e.world().log().stopCapture();
    return problems;
}

// A touch script with every event `by` seconds later.
inline std::string shiftedScript(const std::string& script, double by) {
    if (by == 0) return script;
    std::istringstream in(script);
    std::ostringstream out;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        double t;
        if (line.empty() || line[0] == '#' || !(words >> t)) {
            out << line << "\n";
            continue;
        }
        std::string rest;
        std::getline(words, rest);
        out << t + by << rest << "\n";
    }
    return out.str();
}

// What every puzzle level's table checks, whatever its map.
// Straight taps at the balloons, aimed flat and lifted, from `from` seconds on: neither wins.
inline void expectStraightTapsDoNotWin(int n, double from = 0) {
    for (float lift : {0.0f, 0.4f}) {
        std::string taps = shiftedScript(straightTapScript(n, lift), from);
        ASSERT_FALSE(taps.empty());
        LevelRun r = play(n, taps, 30 + from);
        EXPECT_FALSE(r.won()) << "lift " << lift << ": " << r.describe() << "\n" << taps;
    }
}
// With no input for 20 s the level is neither won nor failed.
inline void expectIdleKeepsPlaying(int n) {
    LevelRun r = idle(n);
    EXPECT_TRUE(r.playing()) << r.describe();
}
// What a player must reach to play a level: the hero, the balloons, the switches and the
// traps (a trap's picture may hang on a child of the object that works it, as the blade's).
inline bool mustReach(engine::GameObject& go) {
    auto works = [](const engine::GameObject* o) {
        return o && (o->getComponent<game::Switch>() || o->getComponent<game::HammerTrap>() ||
                     o->getComponent<game::Rocket>() || o->getComponent<game::RotateItem>() ||
                     o->getComponent<game::MoveWheel>() || o->getComponent<game::HingeBlade>() ||
                     o->getComponent<game::Bomb>() || o->getComponent<game::FireControl>() ||
                     o->getComponent<game::LockDoor>() ||
                     o->getComponent<game::ShotBallMachine>() || o->getComponent<game::UFO>() ||
                     o->getComponent<game::Sheep>() || o->getComponent<game::StarItem>());
    };
    engine::Transform* parent = go.transform().parent();
    return go.name() == "hero" || go.compareTag("enemy") || go.name() == "saw" || works(&go) ||
           (parent && works(parent->gameObject()));
}

// The narrow screen the levels must also play on.
constexpr int kNarrowWidth = 1024, kNarrowHeight = 768;

// At 4:3 the camera fits the level's play area: what a player must reach stays wholly in view.
inline std::vector<std::string> reachProblems(int n, int width = kNarrowWidth,
                                              int height = kNarrowHeight) {
    ScreenCheck check;
    check.width = width;
    check.height = height;
    check.checkTopBar = false;
    check.only = mustReach;
    return screenProblems(n, check);
}

// Every picture wholly on screen at 16:9 and clear of the top bar; at 4:3 what a player must
// reach in view.
inline void expectOnScreen(int n) {
    for (const std::string& p : screenProblems(n)) ADD_FAILURE() << p;
    for (const std::string& p : reachProblems(n)) ADD_FAILURE() << "at 4:3: " << p;
}

}  // namespace level_checks
