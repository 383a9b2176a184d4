#pragma once
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace app_test {

struct RunResult {
    int status = -1;     // the exit status, or -1 when the app did not exit normally
    std::string output;  // standard output and error together
};

inline std::string quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// A scratch folder removed with the object.
class TempDir {
  public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "bb-app-XXXXXX").string();
        if (::mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::string file(const std::string& name, const std::string& text = "") const {
        auto p = path_ / name;
        std::filesystem::create_directories(p.parent_path());
        if (!text.empty()) std::ofstream(p) << text;
        return p.string();
    }

  private:
    std::filesystem::path path_;
};

// Runs a shell command line, waiting for it to end.
inline RunResult runShell(const std::string& commandLine) {
    TempDir out;
    std::string log = (out.path() / "out.txt").string();
    std::string cmd = "(" + commandLine + ") > " + quote(log) + " 2>&1";
    int raw = std::system(cmd.c_str());
    RunResult r;
    if (raw != -1 && WIFEXITED(raw)) r.status = WEXITSTATUS(raw);
    std::ifstream f(log);
    std::stringstream ss;
    ss << f.rdbuf();
    r.output = ss.str();
    return r;
}

// Runs the app with the given arguments, waiting for it to end.
inline RunResult runApp(const std::vector<std::string>& args) {
    std::string cmd = quote(APP_PATH);
    for (const auto& a : args) cmd += " " + quote(a);
    return runShell(cmd);
}

inline bool onPath(const std::string& tool) {
    return std::system(("command -v " + tool + " > /dev/null 2>&1").c_str()) == 0;
}

}  // namespace app_test
