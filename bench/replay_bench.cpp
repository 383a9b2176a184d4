// Whole runs of the app, as a person starts them: each level's winning script replayed
// headless against the game time it covers, and the headless boot to the main menu against
// `app --help`. Wall time of the whole process, fork to exit.
#include "app_runner.hpp"
#include "bench_support.hpp"

namespace {

// Each iteration starts the app once for the whole script, so process start and scene load count
// in the time. The level comes in by value because the benchmark runs only after main's loop has
// registered it.
void BM_Replay(benchmark::State& state, std::string level) {
    double game = bench::replaySeconds(level);
    std::vector<double> wall;
    for (auto _ : state) {
        double s = bench::runApp({"--headless", "--scene", level, "--input",
                                  bench::winScript(level).string(), "--seconds",
                                  std::to_string(game), "--data-dir", bench::dataDir()});
        // A negative time marks a failed run. SkipWithError ends the benchmark, and the return
        // keeps the failed run out of the median.
        if (s < 0) {
            state.SkipWithError("the app failed");
            return;
        }
        wall.push_back(s);
        state.SetIterationTime(s);
    }
    // The median keeps one slow run from moving the figure: 60 s of game in a median 0.5 s is 120x
    // real time.
    double w = bench::median(wall);
    state.counters["game_s"] = game;
    state.counters["wall_ms"] = w * 1e3;
    state.counters["x_real_time"] = w > 0 ? game / w : 0;
    // Just these two levels reach bench::figure, and just level1 carries a target, so level20
    // passes an empty verdict.
    if (level == "level1" || level == "level20")
        bench::figure("headless replay of " + level + "'s win script, whole process",
                      bench::fixed(w > 0 ? game / w : 0, 0) + "x real time", "",
                      level == "level1" ? ">= 100x" : "",
                      level == "level1" ? bench::verdict(w > 0 && game / w >= 100) : "");
}

void BM_Boot(benchmark::State& state) {
    std::vector<double> boot, help;
    // Both processes run in each iteration, so a change in machine load falls on boot and help
    // alike and disturbs their ratio less.
    for (auto _ : state) {
        double b = bench::runApp(
            {"--headless", "--scene", "boot", "--seconds", "1", "--data-dir", bench::dataDir()});
        double h = bench::runApp({"--help"});
        if (b < 0 || h < 0) {
            state.SkipWithError("the app failed");
            return;
        }
        boot.push_back(b);
        help.push_back(h);
        state.SetIterationTime(b + h);
    }
    double b = bench::median(boot), h = bench::median(help);
    state.counters["boot_ms"] = b * 1e3;
    state.counters["help_ms"] = h * 1e3;
    state.counters["ratio"] = h > 0 ? b / h : 0;
    bench::figure("headless boot to the main menu and out",
                  bench::fixed(b / h) + "x (" + bench::fixed(b * 1e3, 0) + " ms)",
                  "app --help " + bench::fixed(h * 1e3, 0) + " ms", "<= 1.5x",
                  bench::verdict(b <= 1.5 * h));
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    bench::useHeadlessDrivers();
    bench::wholeRuns(benchmark::RegisterBenchmark("App/boot_to_menu", BM_Boot), 5);
    std::vector<std::string> levels = bench::levelsWithWinScripts();
    // A quick run keeps just the first level; an empty list stays empty.
    if (bench::quick() && levels.size() > 1) levels.resize(1);
    for (const std::string& level : levels)
        bench::wholeRuns(
            benchmark::RegisterBenchmark(("App/replay_" + level).c_str(), BM_Replay, level), 5);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
