// Demo scenes played headless in this process as the app plays them (fixed 1/60 s frames, drawn
// only on demand, a level's winning script replayed where it has one): the heap allocations of
// each frame between seconds 5 and 10 of play; and the heaviest scene's whole run against its
// floor, bare Box2D stepping the same bodies for the same simulated time. The floor is made from
// one recorded run: whenever the set of bodies changes (a blast's pieces, an arrow), the world as
// it is then is kept, and the floor builds each kept world afresh and steps it until the next one.
#define BENCH_COUNT_ALLOCATIONS
#include <memory>

#include "app_runner.hpp"
#include "bare_world.hpp"
#include "bench_support.hpp"
#include "engine/engine.hpp"
#include "engine/input/input.hpp"
#include "engine/input/touch_script.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/render/renderer.hpp"
#include "game/core/game_state.hpp"
#include "game/level/main_script.hpp"

namespace {

using namespace engine;

constexpr double kFrame = 1.0 / 60.0;

// One headless play, set up as the app sets it up.
struct Play {
    std::unique_ptr<Engine> e;
    PhysicsWorld* physics = nullptr;

    explicit Play(const std::string& level) {
        e = std::make_unique<Engine>();
        Renderer* r = e->system<Renderer>();
        if (!r->enable(true)) std::abort();
        r->setDrawOnDemand(true);
        if (std::filesystem::exists(bench::winScript(level))) {
            TouchScript script = TouchScript::load(bench::winScript(level).string());
            if (!script.ok() || !e->system<Input>()->play(script)) std::abort();
        }
        if (!e->scenes().loadNow(level)) std::abort();
        physics = e->system<PhysicsWorld>();
    }
    ~Play() { e.reset(); }
};

// Game seconds the app's replay of the level covers; two when CI only checks that the
// benchmark runs.
double gameSeconds(const std::string& level) {
    return bench::quick() ? 2.0 : bench::replaySeconds(level);
}

void BM_Allocations(benchmark::State& state, std::string level) {
    const int from = bench::quick() ? 60 : 5 * 60, to = bench::quick() ? 120 : 10 * 60;
    double perFrame = 0, perQuietFrame = 0, frames = 0;
    for (auto _ : state) {
        Play p(level);
        long all = 0, quiet = 0, quietFrames = 0;
        auto t0 = bench::Clock::now();
        for (int i = 0; i < to; ++i) {
            size_t objects = p.e->objects().size();
            long before = bench::allocations.load();
            p.e->frame(kFrame);
            long made = bench::allocations.load() - before;
            if (i < from) continue;
            all += made;
            // Frames that make no object: the slicing's pieces and new arrows are not in them.
            if (p.e->objects().size() <= objects) {
                quiet += made;
                ++quietFrames;
            }
        }
        state.SetIterationTime(bench::seconds(t0, bench::Clock::now()));
        perFrame = static_cast<double>(all) / (to - from);
        perQuietFrame = quietFrames ? static_cast<double>(quiet) / quietFrames : 0;
        frames = to - from;
    }
    state.SetLabel(level);
    if (!bench::allocationsCounted()) return;
    state.counters["allocs_per_frame"] = perFrame;
    state.counters["allocs_per_frame_making_nothing"] = perQuietFrame;
    state.counters["frames"] = frames;
    // Level1 holds nothing that must allocate; where bombs slice walls, the pieces are new
    // objects, and only the frames that make none are held to zero.
    bool slices = level != "level1";
    bench::figure(
        "heap allocations per frame in play, " + level + ", seconds 5 to 10",
        bench::fixed(perFrame) +
            (slices ? " (" + bench::fixed(perQuietFrame) + " in frames making nothing)" : ""),
        "", slices ? "0 outside the slicing" : "0",
        bench::verdict((slices ? perQuietFrame : perFrame) == 0));
}

// The floor: each world kept from the recorded run, copied as it was then (one copy for each
// timed run, made beforehand) and stepped for as many steps as the run held it. Pairs are
// filtered as the engine filtered them; joints are left out.
struct Floor {
    struct Segment {
        std::vector<std::unique_ptr<bench::BareWorld>> copies;
        long steps = 0;
    };
    std::vector<Segment> segments;
    long steps = 0;
    size_t runs = 0;

    Floor(const std::string& level, int copies) {
        Play p(level);
        b2World& w = p.physics->box2d();
        auto keep = [&] {
            Segment s;
            for (int i = 0; i < copies; ++i)
                s.copies.push_back(std::make_unique<bench::BareWorld>(w, p.physics));
            segments.push_back(std::move(s));
        };
        auto signature = [&w] {
            return std::pair<int, const b2Body*>(w.GetBodyCount(), w.GetBodyList());
        };
        auto seen = signature();
        keep();
        long last = p.physics->stepCount();
        int frames = static_cast<int>(std::lround(gameSeconds(level) / kFrame));
        for (int i = 0; i < frames; ++i) {
            p.e->frame(kFrame);
            long now = p.physics->stepCount();
            segments.back().steps += now - last;
            last = now;
            if (signature() != seen) {
                seen = signature();
                keep();
            }
        }
        for (auto& s : segments) steps += s.steps;
    }
    // Steps the next set of copies; false once none is left.
    bool run() {
        for (Segment& s : segments) {
            if (runs >= s.copies.size()) return false;
            bench::BareWorld& copy = *s.copies[runs];
            for (long i = 0; i < s.steps; ++i) copy.step();
            benchmark::DoNotOptimize(copy.checksum());
        }
        ++runs;
        return true;
    }
};

void BM_LevelFloor(benchmark::State& state, std::string level) {
    Floor floor(level, static_cast<int>(state.max_iterations));
    int frames = static_cast<int>(std::lround(gameSeconds(level) / kFrame));
    std::vector<double> inside, app, bare;
    for (auto _ : state) {
        auto t0 = bench::Clock::now();
        {
            Play p(level);
            for (int i = 0; i < frames; ++i) p.e->frame(kFrame);
        }
        auto t1 = bench::Clock::now();
        if (!floor.run()) {
            state.SkipWithError("no copy of the floor left");
            return;
        }
        auto t2 = bench::Clock::now();
        std::vector<std::string> args{
            "--headless", "--scene",       level, "--seconds", std::to_string(gameSeconds(level)),
            "--data-dir", bench::dataDir()};
        if (std::filesystem::exists(bench::winScript(level)))
            args.insert(args.end(), {"--input", bench::winScript(level).string()});
        double a = bench::runApp(args);
        if (a < 0) {
            state.SkipWithError("the app failed");
            return;
        }
        inside.push_back(bench::seconds(t0, t1));
        bare.push_back(bench::seconds(t1, t2));
        app.push_back(a);
        state.SetIterationTime(inside.back() + bare.back() + a);
    }
    double mi = bench::median(inside), mb = bench::median(bare), ma = bench::median(app);
    state.SetLabel(level);
    state.counters["app_ms"] = ma * 1e3;
    state.counters["in_process_ms"] = mi * 1e3;
    state.counters["box2d_ms"] = mb * 1e3;
    state.counters["ratio"] = mb > 0 ? ma / mb : 0;
    state.counters["in_process_ratio"] = mb > 0 ? mi / mb : 0;
    state.counters["steps"] = static_cast<double>(floor.steps);
    state.counters["worlds"] = static_cast<double>(floor.segments.size());
    // Not judged yet: each copy starts its contacts and sleep timers afresh and has no joints,
    // so it can cost more than the run it copies, as BlastWall's does.
    bench::figure(level + " headless run, whole app process",
                  bench::fixed(ma / mb) + "x (" + bench::fixed(ma * 1e3, 0) + " ms)",
                  "bare Box2D, same bodies and steps " + bench::fixed(mb * 1e3, 0) + " ms",
                  "<= 1.25x", "");
    bench::figure(level + " headless run, in this process",
                  bench::fixed(mi / mb) + "x (" + bench::fixed(mi * 1e3, 0) + " ms)",
                  "the same floor", "<= 1.25x", "");
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    bench::useHeadlessDrivers();
    // BlastWall is the heaviest scene: its bombs go off by themselves and slice its wall.
    for (const char* level : {"level1", "level20", "BlastWall"})
        bench::wholeRuns(
            benchmark::RegisterBenchmark((std::string("Play/allocations_") + level).c_str(),
                                         BM_Allocations, std::string(level)),
            2);
    bench::wholeRuns(benchmark::RegisterBenchmark("Play/floor_BlastWall", BM_LevelFloor,
                                                  std::string("BlastWall")),
                     5);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
