#pragma once
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/math.hpp"

namespace test_support {

// A virtual X screen whose framebuffer the test reads while the app runs, so that a window test
// waits on what the screen shows, never on the clock: on a busy machine it only waits longer.
// Everything it starts it ends, by process id.
class XScreen {
  public:
    XScreen(int width, int height) : width_(width), height_(height) {
        std::string pattern = (std::filesystem::temp_directory_path() / "bb-x-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) return;
        dir_ = pattern;
        const std::string number = (dir_ / "display").string();
        server_ =
            spawnRaw("exec Xvfb -displayfd 1 -nolisten tcp -screen 0 " + std::to_string(width) +
                         "x" + std::to_string(height) + "x24 -fbdir " + quote(dir_.string()) +
                         " > " + quote(number) + " 2> " + quote((dir_ / "xvfb.log").string()),
                     {});
        // The number is written once the server takes connections.
        bool up = waitFor(
            [&] {
                std::ifstream f(number);
                std::string n;
                if (f >> n && !n.empty()) display_ = ":" + n;
                return !display_.empty() || !alive(server_);
            },
            60);
        if (!up || display_.empty()) return;
        fb_ = ::open((dir_ / "Xvfb_screen0").c_str(), O_RDONLY);
        if (fb_ < 0 || !readHeader()) display_.clear();
    }
    ~XScreen() {
        for (pid_t p : children_) stop(p, SIGKILL);
        if (server_ > 0) stop(server_, SIGTERM);
        if (fb_ >= 0) ::close(fb_);
        std::error_code ec;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
    }
    XScreen(const XScreen&) = delete;
    XScreen& operator=(const XScreen&) = delete;

    bool started() const { return !display_.empty(); }
    std::string why() const { return "Xvfb did not start: " + readFile(dir_ / "xvfb.log"); }
    // A whole file's text; empty when it cannot be read.
    static std::string readFile(const std::filesystem::path& file) {
        std::ifstream f(file);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }
    // The id of the first visible window with this title, waiting up to `seconds` for it to
    // show; empty when none does.
    std::string windowNamed(const std::string& title, int seconds = 120) {
        std::string id;
        std::istringstream(output("timeout " + std::to_string(seconds) +
                                  " xdotool search --sync --onlyvisible --name " + quote(title) +
                                  " | head -n 1")) >>
            id;
        return id;
    }

    // A shell command line run on this screen in the background, its output into `log`.
    pid_t spawn(const std::string& commandLine, const std::string& log) {
        pid_t p = spawnRaw("exec " + commandLine + " > " + quote(log) + " 2>&1", display_);
        if (p > 0) children_.push_back(p);
        return p;
    }
    bool running(pid_t p) { return alive(p); }
    // Asks a spawned process to end (SDL turns SIGTERM into a quit) and gives its exit status,
    // or -1 when it had to be killed or did not exit normally.
    int finish(pid_t p, double guardSeconds = 60) {
        ::kill(p, SIGTERM);
        int status = 0;
        bool ended = waitFor([&] { return reap(p, status); }, guardSeconds);
        if (!ended) {
            stop(p, SIGKILL);
            return -1;
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // A shell command line run on this screen to its end: its standard output.
    std::string output(const std::string& commandLine) {
        std::string out;
        if (FILE* f = ::popen(("DISPLAY=" + display_ + " " + commandLine).c_str(), "r")) {
            char buf[256];
            while (std::fgets(buf, sizeof buf, f)) out += buf;
            ::pclose(f);
        }
        return out;
    }
    bool xdotool(const std::string& args) {
        return std::system(("DISPLAY=" + display_ + " xdotool " + args).c_str()) == 0;
    }

    // The colour on the screen at (x, y), origin at the bottom left like the engine's screen.
    engine::Color pixel(int x, int y) const {
        if (fb_ < 0 || x < 0 || y < 0 || x >= width_ || y >= height_) return engine::Color::clear();
        const off_t at = static_cast<off_t>(data_) +
                         static_cast<off_t>(height_ - 1 - y) * bytesPerLine_ +
                         static_cast<off_t>(x) * 4;
        std::uint8_t b[4];
        if (::pread(fb_, b, 4, at) != 4) return engine::Color::clear();
        std::uint32_t v = lsbFirst_ ? (b[0] | b[1] << 8 | b[2] << 16 | std::uint32_t(b[3]) << 24)
                                    : (std::uint32_t(b[0]) << 24 | b[1] << 16 | b[2] << 8 | b[3]);
        return {channel(v, redMask_), channel(v, greenMask_), channel(v, blueMask_), 1};
    }

    // Polls until `done` holds; false if it still does not after `guardSeconds`, a bound for a
    // broken run only, far above what the slowest machine needs.
    template <class F>
    static bool waitFor(F done, double guardSeconds = 120) {
        const auto end = std::chrono::steady_clock::now() +
                         std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                             std::chrono::duration<double>(guardSeconds));
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
        }
        return true;
    }

    static std::string quote(const std::string& s) {
        std::string q = "'";
        for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
        return q + "'";
    }

  private:
    static pid_t spawnRaw(const std::string& commandLine, const std::string& display) {
        pid_t p = ::fork();
        if (p == 0) {
            ::setpgid(0, 0);
            if (!display.empty()) ::setenv("DISPLAY", display.c_str(), 1);
            ::execl("/bin/sh", "sh", "-c", commandLine.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        return p;
    }
    static bool reap(pid_t p, int& status) { return ::waitpid(p, &status, WNOHANG) == p; }
    bool alive(pid_t p) {
        int status = 0;
        if (p <= 0) return false;
        if (reap(p, status)) {
            for (auto& c : children_)
                if (c == p) c = -1;
            if (p == server_) server_ = -1;
            return false;
        }
        return true;
    }
    void stop(pid_t p, int signal) {
        if (p <= 0) return;
        int status = 0;
        if (reap(p, status)) return;
        ::kill(p, signal);
        if (!waitFor([&] { return reap(p, status); }, 10)) {
            ::kill(p, SIGKILL);
            ::waitpid(p, &status, 0);
        }
    }

    // The framebuffer file is an XWD image: a header of 32-bit fields, a colour map, the pixels.
    bool readHeader() {
        std::uint8_t h[100];
        if (::pread(fb_, h, sizeof h, 0) != static_cast<ssize_t>(sizeof h)) return false;
        bool big = h[4] == 0 && h[7] == 7;  // file_version 7
        auto field = [&](int i) {
            const std::uint8_t* p = h + 4 * i;
            return big ? (std::uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3])
                       : (std::uint32_t(p[3]) << 24 | p[2] << 16 | p[1] << 8 | p[0]);
        };
        if (field(1) != 7 || field(11) != 32) return false;  // 32 bits a pixel
        lsbFirst_ = field(7) == 0;
        bytesPerLine_ = field(12);
        redMask_ = field(14);
        greenMask_ = field(15);
        blueMask_ = field(16);
        data_ = field(0) + field(19) * 12;  // header, then ncolors entries of 12 bytes
        return static_cast<int>(field(4)) == width_ && static_cast<int>(field(5)) == height_;
    }
    static float channel(std::uint32_t v, std::uint32_t mask) {
        if (!mask) return 0;
        int shift = 0;
        while (!((mask >> shift) & 1)) ++shift;
        return static_cast<float>((v & mask) >> shift) / static_cast<float>(mask >> shift);
    }

    int width_, height_;
    std::filesystem::path dir_;
    std::string display_;
    pid_t server_ = -1;
    std::vector<pid_t> children_;
    int fb_ = -1;
    bool lsbFirst_ = true;
    std::uint32_t bytesPerLine_ = 0, redMask_ = 0, greenMask_ = 0, blueMask_ = 0, data_ = 0;
};

}  // namespace test_support
