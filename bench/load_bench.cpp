// Scene load against parsing the same file: N boxes (the cost per object should stay flat as N
// grows) and every scene of the game's content; the teardown of the N boxes on its own; and a
// reload, the load over the same scene still loaded, teardown included. Heap allocations of
// both sides are counted too.
#define BENCH_COUNT_ALLOCATIONS
#include <nlohmann/json.hpp>

#include "bench_support.hpp"
#include "engine/engine.hpp"
#include "game/game_registration.hpp"

namespace {

using namespace engine;

// Takes one load and one parse sample per iteration and reports medians, so a single slow
// iteration hardly moves the result. Passing 0 for objects turns off the per-object counters and
// the printed rows, leaving load_us, parse_us, ratio and teardown_us.
void measure(benchmark::State& state, Engine& e, const std::string& scene,
             const std::filesystem::path& file, double objects, bool reload = false) {
    e.scenes().addScene("bench-empty", R"({"objects":[]})");
    // Without this the first timed load of a reload run would find nothing to tear down and would
    // measure a plain load.
    if (reload) e.scenes().loadNow(scene);
    std::vector<double> tl, tp, td;
    long loadAllocs = 0, parseAllocs = 0;
    bool parseFirst = false;
    for (auto _ : state) {
        if (!reload) {
            // The teardown is not the load's cost: it is timed on its own.
            auto t0 = bench::Clock::now();
            // Switching to the empty scene drops what the previous iteration loaded, so the timed
            // load below starts with no scene to tear down.
            e.scenes().loadNow("bench-empty");
            td.push_back(bench::seconds(t0, bench::Clock::now()));
        }
        bool ok = true;
        auto load = [&] {
            long a0 = bench::allocations.load();
            auto t0 = bench::Clock::now();
            ok = e.scenes().loadNow(scene);
            tl.push_back(bench::seconds(t0, bench::Clock::now()));
            // Overwritten on each pass, so the reported count is that of the last iteration, not a
            // median or a sum.
            loadAllocs = bench::allocations.load() - a0;
        };
        auto parse = [&] {
            long a0 = bench::allocations.load();
            auto t0 = bench::Clock::now();
            // The file read is timed along with the parse, but the document is destroyed only when
            // the lambda returns, after both the clock and the allocation count have been read.
            auto doc = nlohmann::json::parse(bench::readFile(file));
            tp.push_back(bench::seconds(t0, bench::Clock::now()));
            parseAllocs = bench::allocations.load() - a0;
            benchmark::DoNotOptimize(doc);
        };
        // Each side goes first in every other iteration: whichever follows the teardown finds
        // the heap in the state it left.
        if (parseFirst) {
            parse();
            load();
        } else {
            load();
            parse();
        }
        parseFirst = !parseFirst;
        if (!ok) {
            state.SkipWithError("the scene does not load");
            return;
        }
        // The benchmarks are registered with UseManualTime, so this sum is the time the library
        // reports; the teardown is left out of it.
        state.SetIterationTime(tl.back() + tp.back());
    }
    double ml = bench::median(tl), mp = bench::median(tp);
    state.counters["load_us"] = ml * 1e6;
    state.counters["parse_us"] = mp * 1e6;
    state.counters["ratio"] = mp > 0 ? ml / mp : 0;
    if (objects > 0) state.counters["load_us_per_object"] = ml * 1e6 / objects;
    // A reload run leaves td empty, and with a single iteration only the discarded sample would
    // exist.
    if (td.size() > 1) {
        td.erase(td.begin());  // the first found nothing loaded
        state.counters["teardown_us"] = bench::median(td) * 1e6;
        if (objects > 0)
            state.counters["teardown_us_per_object"] = bench::median(td) * 1e6 / objects;
    }
    // The goal is relative to the parse: with a median parse of 500 us, a reload of up to 1000 us
    // meets it.
    if (objects > 0 && reload)
        bench::figure(
            "reload over the same scene, " + std::to_string(static_cast<int>(objects)) + " objects",
            bench::fixed(ml / mp) + "x (" + bench::fixed(ml * 1e6 / objects, 1) + " us/object)",
            "JSON parse " + bench::fixed(mp * 1e6, 0) + " us", "<= 2x",
            bench::verdict(ml <= 2 * mp));
    // The first sample is already erased here, so this row needs at least three iterations, while
    // the counter above needs two.
    if (objects > 0 && td.size() > 1)
        bench::figure("teardown, " + std::to_string(static_cast<int>(objects)) + " objects",
                      bench::fixed(bench::median(td) * 1e6 / objects, 2) + " us/object", "",
                      "flat from row to row", "");
    if (bench::allocationsCounted() && objects > 0) {
        state.counters["load_allocs_per_object"] = static_cast<double>(loadAllocs) / objects;
        state.counters["parse_allocs_per_object"] = static_cast<double>(parseAllocs) / objects;
    }
}

void boxes(benchmark::State& state, bool reload) {
    int n = static_cast<int>(state.range(0));
    std::string name = bench::writeBoxesScene(n);
    EngineConfig c;
    c.contentDir = bench::scratchContent().string();
    Engine e(c);
    // Per-object figures divide by n + 1, so the 60 box run divides by 61.
    measure(state, e, name, bench::scratchContent() / "scenes" / (name + ".json"), n + 1, reload);
}
void BM_LoadBoxes(benchmark::State& state) {
    boxes(state, false);
}
void BM_ReloadBoxes(benchmark::State& state) {
    boxes(state, true);
}

// The object count is passed as 0, so content scenes get counters but no per-object values and no
// printed rows.
void BM_LoadContent(benchmark::State& state, std::string scene) {
    Engine e;
    std::filesystem::path file = std::filesystem::path(CONTENT_DIR) / "scenes" / (scene + ".json");
    measure(state, e, scene, file, 0);
}

}  // namespace

int main(int argc, char** argv) {
    game::registerGame();
    benchmark::Initialize(&argc, argv);
    int its = bench::iterations(30);
    std::vector<int> sizes = {60, 240, 960, 3840};
    if (bench::quick()) sizes = {60};
    using Bench = void (*)(benchmark::State&);
    // The pair type is spelled out because a braced list of function names alone would not give
    // the loop one element type to deduce.
    for (auto [name, fn] : {std::pair<const char*, Bench>{"Load/boxes", BM_LoadBoxes},
                            std::pair<const char*, Bench>{"Reload/boxes", BM_ReloadBoxes}})
        for (int n : sizes)
            benchmark::RegisterBenchmark(name, fn)
                ->Arg(n)
                ->ArgName("n")
                ->Iterations(n >= 3840 ? std::max(1, its / 3) : its)
                ->UseManualTime()
                ->Unit(benchmark::kMicrosecond);
    std::vector<std::string> scenes;
    for (auto& f :
         std::filesystem::directory_iterator(std::filesystem::path(CONTENT_DIR) / "scenes"))
        if (f.path().extension() == ".json") scenes.push_back(f.path().stem().string());
    // Directory iteration order is unspecified; sorting keeps the rows in the same order from run
    // to run.
    std::sort(scenes.begin(), scenes.end());
    for (const std::string& s : scenes)
        benchmark::RegisterBenchmark(("Load/" + s).c_str(), BM_LoadContent, s)
            ->Iterations(its)
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
