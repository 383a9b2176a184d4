// Whole runs of the app, as a person starts them: each level's winning script replayed
// headless against the game time it covers, and the headless boot to the main menu against
// `app --help`. Wall time of the whole process, fork to exit.
#include "bench_support.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace {

// Runs the app with these arguments; seconds of wall time, or a negative number on failure.
double runApp(const std::vector<std::string>& args) {
    std::vector<std::string> all{APP_PATH};
    all.insert(all.end(), args.begin(), args.end());
    // The pointers aim into the strings of `all`, so `all` must not change again before the spawn.
    // The list has to end in a null.
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    // Both output streams of the child go to /dev/null, so terminal output does not add to the
    // measured time.
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    auto t0 = bench::Clock::now();
    pid_t pid;
    int rc = posix_spawn(&pid, APP_PATH, &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    if (rc != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    auto t1 = bench::Clock::now();
    // Death by a signal counts as a failure just like a nonzero exit code, so a crash is not
    // recorded as a fast run.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return bench::seconds(t0, t1);
}

// Empties and recreates the same directory on each call, so a run finds no data left by the one
// before. Callers pass it as an argument of runApp, which puts this work before the clock starts.
std::string dataDir() {
    auto d = bench::scratchContent() / "data";
    std::filesystem::remove_all(d);
    std::filesystem::create_directories(d);
    return d.string();
}

// The last event time of a touch script, plus the second the app runs after it.
double scriptLength(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string line;
    double last = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        // atof gives 0 for a line that does not start with a number, and max makes the order of
        // the lines irrelevant.
        last = std::max(last, std::atof(line.c_str()));
    }
    return last + 1;
}

void BM_Replay(benchmark::State& state, std::string level, std::filesystem::path script) {
    // A last event at 4.5 gives 5.5, raised to 10; one at 31 gives 32.
    double game = std::max(10.0, scriptLength(script));
    std::vector<double> wall;
    for (auto _ : state) {
        double s = runApp({"--headless", "--scene", level, "--input", script.string(),
                           "--seconds", std::to_string(game), "--data-dir", dataDir()});
        if (s < 0) {
            state.SkipWithError("the app failed");
            return;
        }
        wall.push_back(s);
        // Goes with UseManualTime in main: the reported time is the child's alone, without the
        // directory setup.
        state.SetIterationTime(s);
    }
    double w = bench::median(wall);
    state.counters["game_s"] = game;
    state.counters["wall_ms"] = w * 1e3;
    // 90 s of game in 1.5 s of wall time gives 60.
    state.counters["x_real_time"] = w > 0 ? game / w : 0;
}

void BM_Boot(benchmark::State& state) {
    std::vector<double> boot, help;
    for (auto _ : state) {
        double b = runApp({"--headless", "--scene", "boot", "--seconds", "1", "--data-dir",
                           dataDir()});
        double h = runApp({"--help"});
        if (b < 0 || h < 0) {
            state.SkipWithError("the app failed");
            return;
        }
        boot.push_back(b);
        help.push_back(h);
        // The reported time is both runs together; the counters below keep them apart.
        state.SetIterationTime(b + h);
    }
    double b = bench::median(boot), h = bench::median(help);
    state.counters["boot_ms"] = b * 1e3;
    state.counters["help_ms"] = h * 1e3;
    state.counters["ratio"] = h > 0 ? b / h : 0;
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // The final 0 keeps a value the caller has already set. The child inherits both through
    // environ.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    int its = bench::quick() ? 1 : 5;
    benchmark::RegisterBenchmark("App/boot_to_menu", BM_Boot)
        ->Iterations(its)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    std::vector<std::filesystem::path> scripts;
    for (auto& f : std::filesystem::directory_iterator(std::filesystem::path(CONTENT_DIR) / "input"))
        if (f.path().stem().string().ends_with("_win")) scripts.push_back(f.path());
    // Directory order is unspecified; sorting fixes the order of the runs and which script quick
    // mode keeps.
    std::sort(scripts.begin(), scripts.end());
    if (bench::quick() && scripts.size() > 1) scripts.resize(1);
    for (auto& s : scripts) {
        std::string stem = s.stem().string();
        // Drops the four characters of "_win": "cave_win" gives "cave".
        std::string level = stem.substr(0, stem.size() - 4);
        benchmark::RegisterBenchmark(("App/replay_" + level).c_str(), BM_Replay, level, s)
            ->Iterations(its)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
