// Runs the app as a person starts it, for the benchmarks that time whole processes.
#pragma once
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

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

}  // namespace bench
