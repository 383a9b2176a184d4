// Runs the app as a person starts it, for the benchmarks that time whole processes, and what
// those share with plays of the same levels in the benchmark's own process.
#pragma once
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_support.hpp"

extern char** environ;

namespace bench {

// Runs the app with these arguments; seconds of wall time, or a negative number on failure.
inline double runApp(const std::vector<std::string>& args) {
    std::vector<std::string> all{APP_PATH};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    auto t0 = Clock::now();
    pid_t pid;
    int rc = posix_spawn(&pid, APP_PATH, &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    if (rc != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    auto t1 = Clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return seconds(t0, t1);
}

// An empty data folder for one run.
inline std::string dataDir() {
    auto d = scratchContent() / "data";
    std::filesystem::remove_all(d);
    std::filesystem::create_directories(d);
    return d.string();
}

// The last event time of a touch script, plus the second the app runs after it.
inline double scriptLength(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string line;
    double last = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        last = std::max(last, std::atof(line.c_str()));
    }
    return last + 1;
}

// A level's winning touch script; not every level has one.
inline std::filesystem::path winScript(const std::string& level) {
    return std::filesystem::path(CONTENT_DIR) / "input" / (level + "_win.txt");
}

// The levels that have a winning script, in the order of their scripts' file names.
inline std::vector<std::string> levelsWithWinScripts() {
    std::vector<std::filesystem::path> scripts;
    for (auto& f :
         std::filesystem::directory_iterator(std::filesystem::path(CONTENT_DIR) / "input"))
        if (f.path().stem().string().ends_with("_win")) scripts.push_back(f.path());
    std::sort(scripts.begin(), scripts.end());
    std::vector<std::string> levels;
    for (auto& s : scripts) {
        std::string stem = s.stem().string();
        levels.push_back(stem.substr(0, stem.size() - 4));
    }
    return levels;
}

// Game seconds the app's replay of a level covers: its winning script and a second more, at
// least ten; ten for a level without a script.
inline double replaySeconds(const std::string& level) {
    if (!std::filesystem::exists(winScript(level))) return 10.0;
    return std::max(10.0, scriptLength(winScript(level)));
}

// Plays here and the app runs started from here, headless, without a window or a sound device.
inline void useHeadlessDrivers() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
}

// A benchmark of whole plays: `full` iterations timed by hand in milliseconds, one when CI only
// checks that it runs.
inline benchmark::internal::Benchmark* wholeRuns(benchmark::internal::Benchmark* b, int full) {
    return b->Iterations(quick() ? 1 : full)->UseManualTime()->Unit(benchmark::kMillisecond);
}

}  // namespace bench
