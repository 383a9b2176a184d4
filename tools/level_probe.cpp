// Replays candidate shots on a level headless and says what each run did, to find a level's
// winning script by trying. One candidate a line on standard input: shots separated by spaces,
// each "angle,strength,time" (degrees from the hero, 0.15..1 where 1 is a tap, seconds of the
// release). With --emit the touch script of each candidate is printed instead of run.
#include <CLI/CLI.hpp>
#include <cmath>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/debug_log.hpp"
#include "engine/engine.hpp"
#include "engine/input/input.hpp"
#include "engine/input/touch_script.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "engine/platform/random.hpp"
#include "engine/render/camera.hpp"
#include "engine/time/time.hpp"
#include "game/audio/audio_manager.hpp"
#include "game/core/game_data.hpp"
#include "game/hazards/glass_item.hpp"
#include "game/hazards/rocket.hpp"
#include "game/hazards/switch_hammer.hpp"
#include "game/hazards/switch_hinge.hpp"
#include "game/hazards/switch_rocket.hpp"
#include "game/hazards/switch_saw.hpp"
#include "game/level/camera_zoom.hpp"
#include "game/level/main_script.hpp"

namespace {

// The defaults describe a tap, since a strength of 1 or more becomes a press and release at one
// point.
struct Shot {
    double angle = 0, strength = 1, time = 0;
};

// Splits the line on whitespace and reads each word as number, separator, number, separator,
// number. The separators are not checked, so "45,0.5,2" and "45:0.5:2" give the same shot. A word
// that does not yield all three numbers is left out without a message, and the rest still run.
std::vector<Shot> parseShots(const std::string& line) {
    std::vector<Shot> shots;
    std::istringstream in(line);
    std::string word;
    while (in >> word) {
        Shot s;
        char c1 = 0, c2 = 0;
        std::istringstream w(word);
        if (w >> s.angle >> c1 >> s.strength >> c2 >> s.time) shots.push_back(s);
    }
    return shots;
}

// Screen point at world distance d from the hero along the angle.
engine::Vec3 pointAt(engine::Camera* cam, engine::Vec3 hero, double angle, double d) {
    // Angles run counterclockwise from the world's +x axis, so 90 is straight above the hero. The
    // hero's z is kept so that the point lies at the hero's depth when the camera projects it.
    double r = angle * M_PI / 180;
    engine::Vec3 w{hero.x + static_cast<float>(std::cos(r) * d),
                   hero.y + static_cast<float>(std::sin(r) * d), hero.z};
    return cam->worldToScreenPoint(w);
}

// Writes one "time action x y" line per touch event, in the order the shots were given and not
// sorted by time. The points hold only for the camera and hero position passed in.
std::string scriptFor(engine::Camera* cam, engine::Vec3 hero, const std::vector<Shot>& shots) {
    std::ostringstream out;
    for (const Shot& s : shots) {
        auto line = [&](double t, const char* what, engine::Vec3 p) {
            // Rounding to whole pixels makes the replayed angle and strength differ slightly from
            // those asked for.
            out << t << " " << what << " " << std::lround(p.x) << " " << std::lround(p.y) << "\n";
        };
        if (s.strength >= 1) {
            engine::Vec3 p = pointAt(cam, hero, s.angle, 2.0);
            line(s.time - 0.05, "down", p);
            line(s.time, "up", p);
        } else {
            // The release's distance from the hero sets the strength: 3 (0.5 d / 2.1) - 2.
            double d = 4.2 * (s.strength + 2) / 3;
            engine::Vec3 a = pointAt(cam, hero, s.angle, d - 1.0);
            engine::Vec3 b = pointAt(cam, hero, s.angle, d);
            line(s.time - 0.1, "down", a);
            line(s.time - 0.05, "move", b);
            line(s.time, "up", b);
        }
    }
    return out.str();
}

}  // namespace

// Gives each candidate its own engine, loads the scene, turns the shots into touches, plays them
// for the whole time and prints one result line.
int main(int argc, char** argv) {
    CLI::App cli{"level probe"};
    std::string scene = "level21";
    double seconds = 12;
    bool emit = false;
    std::string scriptFile;
    std::string trace;
    std::uint64_t seed = 1;
    std::string content;
    cli.add_option("--seed", seed, "seed of the random source, set before each run");
    cli.add_option("--scene", scene);
    cli.add_option("--content", content, "content folder (the built-in one when not given)");
    cli.add_option("--seconds", seconds);
    cli.add_option("--script", scriptFile, "run this touch script instead of candidates");
    cli.add_flag("--emit", emit);
    cli.add_option("--trace", trace, "print this object's place every half second");
    CLI11_PARSE(cli, argc, argv);

    std::vector<std::string> lines;
    if (!scriptFile.empty()) {
        // One empty entry makes the loop below run once; standard input is not read in this case.
        lines.push_back("");
    } else {
        for (std::string l; std::getline(std::cin, l);)
            if (!l.empty() && l[0] != '#') lines.push_back(l);
    }
    for (const std::string& line : lines) {
        engine::EngineConfig config;
        if (!content.empty()) config.contentDir = content;
        // A new engine for each candidate keeps one run's state out of the next. Seeding comes
        // before the load, so random draws made while loading follow the seed too.
        engine::Engine e(config);
        e.world().log().startCapture();
        e.world().service<engine::Random>().seed(seed);
        // A failed load ends the whole program, leaving later candidates untried, as they would
        // use the same scene.
        if (!e.scenes().loadNow(scene) || e.scenes().lastLoadErrors() != 0) {
            e.world().log().stopCapture();
            std::cerr << scene << ": load errors\n";
            return 1;
        }
        e.runFrames(1);
        engine::Camera* cam = engine::Camera::main(e.world());
        // The scene must hold an object named "hero". Its position and the camera are read once,
        // after the first frame, and all touches of the run are computed from them.
        engine::Vec3 hero = e.find("hero")->transform().position();
        engine::TouchScript script =
            scriptFile.empty()
                ? engine::TouchScript::fromText(scriptFor(cam, hero, parseShots(line)))
                : engine::TouchScript::load(scriptFile);
        if (emit) {
            e.world().log().stopCapture();
            std::cout << scriptFor(cam, hero, parseShots(line));
            continue;
        }
        e.system<engine::Input>()->play(script);
        // Names can repeat, so objects are counted per name before the touches play and compared
        // with the count at the end.
        std::map<std::string, int> start;
        for (auto& o : e.objects())
            if (o && !o->name().empty()) start[o->name()]++;
        double wonAt = -1, failedAt = -1;
        // Counts 60 frames to a second, so the default 12 seconds is 720 frames. The loop goes on
        // after a win or a failure, so the facts below describe the end of the full time, while
        // wonAt and failedAt keep the first moment of each.
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            e.frame();
            double t = e.world().time().timeSinceLevelLoad();
            if (wonAt < 0 && game::MainScript::isWin(e.world())) wonAt = t;
            if (failedAt < 0 && game::MainScript::isFail(e.world())) failedAt = t;
            // Every 30th frame is half a second. The trace goes to standard error, keeping results
            // on standard output apart, and an object without a rigidbody is shown as asleep.
            if (!trace.empty() && i % 30 == 0)
                if (engine::GameObject* g = e.find(trace)) {
                    engine::Vec3 p = g->transform().position();
                    auto* rb = g->getComponent<engine::Rigidbody2D>();
                    std::cerr << t << " " << trace << " " << p.x << "," << p.y
                              << (rb && rb->isAwake() ? " awake" : " asleep") << "\n";
                }
        }
        std::map<std::string, int> end;
        for (auto& o : e.objects())
            if (o && o->isAlive() && !o->name().empty()) end[o->name()]++;
        std::ostringstream facts;
        // A name missing from the end map is inserted with 0 and so counts as lost. A name is
        // listed once however many went: three at the start and one at the end still give a single
        // "-name".
        for (auto& [name, n] : start)
            if (end[name] < n && name.find("Effect") == std::string::npos) facts << " -" << name;
        for (auto* s : e.findObjectsOfType<game::SwitchHammer>())
            facts << " " << s->gameObject()->name() << (s->isOn ? "=on" : "=off");
        for (auto* s : e.findObjectsOfType<game::SwitchHinge>())
            facts << " " << s->gameObject()->name() << (s->isOn ? "=on" : "=off");
        // For rockets and saws isOn means not yet fired, hence words other than the on and off
        // above.
        for (auto* s : e.findObjectsOfType<game::SwitchRocket>())
            facts << " " << s->gameObject()->name() << (s->isOn ? "=armed" : "=fired");
        for (auto* s : e.findObjectsOfType<game::SwitchSaw>())
            facts << " " << s->gameObject()->name() << (s->isOn ? "=armed" : "=fired");
        for (auto* r : e.findObjectsOfType<game::Rocket>())
            facts << " " << r->gameObject()->name()
                  << (r->isACtiveBoom   ? "=boom"
                      : r->isACtiveMove ? "=flying"
                                        : "=waiting");
        // Only glass below level 4 is listed, which keeps unlisted panes from filling the line.
        for (auto* g : e.findObjectsOfType<game::GlassItem>())
            if (g->level < 4) facts << " " << g->gameObject()->name() << "=lv" << g->level;
        e.world().log().stopCapture();
        std::cout << (line.empty() ? scriptFile : line) << " => ";
        // A win takes precedence, even if a failure was also seen in the same run.
        if (wonAt >= 0)
            std::cout << "won " << wonAt;
        else if (failedAt >= 0)
            std::cout << "failed " << failedAt;
        else
            std::cout << "playing";
        std::cout << " |" << facts.str() << std::endl;
    }
    return 0;
}
