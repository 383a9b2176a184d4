// Demo levels played headless in this process as the app plays them (fixed 1/60 s frames, drawn
// only on demand, the level's winning script replayed): the heap allocations of each frame
// between seconds 5 and 10 of play; and the heaviest level's whole run against its floor, bare
// Box2D stepping the same bodies for the same simulated time. The floor is made from one
// recorded run: whenever the set of bodies changes (a blast's pieces, an arrow), the world as it
// is then is kept, and the floor builds each kept world afresh and steps it until the next one.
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

std::filesystem::path scriptOf(const std::string& level) {
    return std::filesystem::path(CONTENT_DIR) / "input" / (level + "_win.txt");
}

// One headless play, set up as the app sets it up.
struct Play {
    std::unique_ptr<Engine> e;
    PhysicsWorld* physics = nullptr;

    explicit Play(const std::string& level) {
        game::GameState::reset();
        e = std::make_unique<Engine>();
        Renderer* r = e->system<Renderer>();
        if (!r->enable(true)) std::abort();
        r->setDrawOnDemand(true);
        TouchScript script = TouchScript::load(scriptOf(level).string());
        if (!script.ok() || !e->system<Input>()->play(script)) std::abort();
        if (!e->scenes().loadNow(level)) std::abort();
        physics = e->system<PhysicsWorld>();
    }
    ~Play() {
        e.reset();
        game::MainScript::resetStatics();
    }
};

// Game seconds the app's replay of the level covers (see replay_bench); two when CI only checks
// that the benchmark runs.
double gameSeconds(const std::string& level) {
    return bench::quick() ? 2.0 : std::max(10.0, bench::scriptLength(scriptOf(level)));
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
    // Level1 holds nothing that must allocate; level20's slicing makes objects, and only the
    // frames that make none are held to zero.
    bool slices = level == "level20";
    bench::figure(
        "heap allocations per frame in play, " + level + ", seconds 5 to 10",
        bench::fixed(perFrame) +
            (slices ? " (" + bench::fixed(perQuietFrame) + " in frames making nothing)" : ""),
        "", slices ? "0 outside the slicing" : "0",
        bench::verdict((slices ? perQuietFrame : perFrame) == 0));
}

// The floor: each world kept from the recorded run, built afresh and stepped for as many steps
// as the run held it.
struct Floor {
    struct Segment {
        std::unique_ptr<bench::BareWorld> world;
        long steps = 0;
    };
    std::vector<Segment> segments;
    long steps = 0;

    explicit Floor(const std::string& level) {
        Play p(level);
        b2World& w = p.physics->box2d();
        auto signature = [&w] {
            return std::pair<int, const b2Body*>(w.GetBodyCount(), w.GetBodyList());
        };
        auto seen = signature();
        segments.push_back({std::make_unique<bench::BareWorld>(w), 0});
        long last = p.physics->stepCount();
        int frames = static_cast<int>(std::lround(gameSeconds(level) / kFrame));
        for (int i = 0; i < frames; ++i) {
            p.e->frame(kFrame);
            long now = p.physics->stepCount();
            segments.back().steps += now - last;
            last = now;
            if (signature() != seen) {
                seen = signature();
                segments.push_back({std::make_unique<bench::BareWorld>(w), 0});
            }
        }
        for (auto& s : segments) steps += s.steps;
    }
    void run() {
        for (Segment& s : segments) {
            bench::BareWorld copy(s.world->world);
            for (long i = 0; i < s.steps; ++i) copy.step();
            benchmark::DoNotOptimize(copy.checksum());
        }
    }
};

void BM_LevelFloor(benchmark::State& state, std::string level) {
    Floor floor(level);
    int frames = static_cast<int>(std::lround(gameSeconds(level) / kFrame));
    std::vector<double> inside, app, bare;
    for (auto _ : state) {
        auto t0 = bench::Clock::now();
        {
            Play p(level);
            for (int i = 0; i < frames; ++i) p.e->frame(kFrame);
        }
        auto t1 = bench::Clock::now();
        floor.run();
        auto t2 = bench::Clock::now();
        double a = bench::runApp(
            {"--headless", "--scene", level, "--input", scriptOf(level).string(), "--seconds",
             std::to_string(gameSeconds(level)), "--data-dir", bench::dataDir()});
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
    bench::figure(level + " headless run, whole app process",
                  bench::fixed(ma / mb) + "x (" + bench::fixed(ma * 1e3, 0) + " ms)",
                  "bare Box2D, same bodies and steps " + bench::fixed(mb * 1e3, 0) + " ms",
                  "<= 1.25x", bench::verdict(ma <= 1.25 * mb));
    bench::figure(level + " headless run, in this process",
                  bench::fixed(mi / mb) + "x (" + bench::fixed(mi * 1e3, 0) + " ms)",
                  "the same floor", "<= 1.25x", bench::verdict(mi <= 1.25 * mb));
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    int its = bench::quick() ? 1 : 5;
    for (const char* level : {"level1", "level20"})
        benchmark::RegisterBenchmark((std::string("Play/allocations_") + level).c_str(),
                                     BM_Allocations, std::string(level))
            ->Iterations(bench::quick() ? 1 : 2)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Play/floor_level20", BM_LevelFloor, std::string("level20"))
        ->Iterations(its)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
