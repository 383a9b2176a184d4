/*
 * Turns the command line into one run of the game, in a window or headless, and the run's result
 * into an exit status. main fills an Options, checks the size, address, touch script and data
 * folder with the helpers above it, and returns at once after fail has printed a refusal. Then it
 * builds the engine, sets up services and input, loads the scene, and lets runWindow or
 * runHeadless drive Engine::frame until a limit or a quit. The order at the end matters: the
 * outcome and screenshot come from the live world, then the world shuts down, then storage is
 * flushed. A failed screenshot or flush changes the status without skipping the steps after it.
 */
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/engine.hpp"
#include "engine/input/input.hpp"
#include "engine/input/touch_script.hpp"
#include "engine/net/net_settings.hpp"
#include "engine/net/web_client.hpp"
#include "engine/platform/link_opener.hpp"
#include "engine/platform/random.hpp"
#include "engine/render/renderer.hpp"
#include "engine/storage/data_folder.hpp"
#include "engine/storage/storage.hpp"
#include "game/game_registration.hpp"
#include "game/level/main_script.hpp"

namespace {

// These numbers are the process's exit status, and the help footer in main spells them out, so a
// change here needs one there.
enum Exit { kOk = 0, kBadArguments = 1, kBadContent = 2, kRunFailed = 3 };

// Also converts --seconds into a frame count in runHeadless: 2.5 s is 150 frames.
constexpr double kHeadlessDt = 1.0 / 60.0;
constexpr double kFrameBudget = 1.0 / 60.0;  // the window's cap
constexpr int kDefaultHeadlessFrames = 60;
constexpr int kMaxSide = 8192;

struct Options {
    bool headless = false;
    // Unset means no limit was asked for, which differs from 0: a limit of 0 runs no frame at all.
    std::optional<int> frames;
    std::optional<double> seconds;
    std::string scene = "boot";
    std::string input;
    std::string screenshot;
    std::string dataDir;
    std::optional<std::uint64_t> seed;
    std::string listUrl;
    // The text as typed; parseSize fills width and height from it. The three defaults must agree.
    std::string size = "1280x720";
    std::string content;
    int width = 1280;
    int height = 720;
};

// The length of the valid UTF-8 character at s[i], or 0 when the bytes there are not one.
size_t utf8Length(const std::string& s, size_t i) {
    const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = b(i);
    // The lead byte's top bits give the length: 0xC3 is 1100 0011, and shifted right by 5 it is
    // 0x6, so two bytes. A continuation byte such as 0x9F fits no pattern and gives 0.
    size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    // 0xC0 and 0xC1 could only start an overlong form of an ASCII character. The size test keeps
    // the loop below from reading past a character cut off at the end of the text.
    if (n == 0 || (n == 2 && c < 0xC2) || i + n > s.size()) return 0;
    for (size_t k = 1; k < n; ++k)
        if ((b(i + k) & 0xC0) != 0x80) return 0;
    return n;
}

// Text from outside (a script's line, a path) reaches the terminal with its control
// characters and broken bytes written as \xNN, so that garbage cannot drive the terminal.
std::string quoted(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        size_t n = utf8Length(text, i);
        // Control characters are well-formed one-byte UTF-8, so utf8Length accepts them and they
        // need their own test. A newline is among them: it prints as \x0a, which keeps a message
        // on one line.
        if (n == 0 || c < 0x20 || c == 0x7f) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
            // Steps over one byte, not the length the lead byte promised, so reading picks up
            // again at the next good character: E2 41 becomes \xe2 and then A.
            ++i;
        } else {
            out.append(text, i, n);
            i += n;
        }
    }
    return out;
}

// Prints and returns; the caller picks the status, and main also uses it for notices after which
// the run goes on. The whole message is escaped here, so callers can splice in raw text.
void fail(const std::string& message) {
    std::fprintf(stderr, "app: %s\n", quoted(message).c_str());
}

// An http(s) address with a host: "http://" alone, or "http:///x", names no server.
bool validListUrl(const std::string& url) {
    // Stays empty both when neither scheme matches and when nothing follows the scheme, so one
    // test refuses both. The match is case-sensitive.
    std::string rest;
    for (const char* scheme : {"http://", "https://"})
        if (url.rfind(scheme, 0) == 0) rest = url.substr(std::string(scheme).size());
    if (rest.empty()) return false;
    std::string authority = rest.substr(0, rest.find_first_of("/?#"));
    // User info goes before the port is looked for, since it may hold a colon itself:
    // "u:p@host:80" must become "host:80". The last '@' is the one that ends it.
    if (auto at = authority.rfind('@'); at != std::string::npos) authority.erase(0, at + 1);
    std::string host = authority;
    if (!host.empty() && host.front() == '[') {
        // A bracketed IPv6 host is full of colons, so it is cut at its bracket instead:
        // "[::1]:8080" gives "[::1]". With no closing bracket, npos + 1 wraps to 0 and the host
        // comes out empty, which is refused below.
        host = host.substr(0, host.find(']') + 1);
    } else if (auto colon = host.find(':'); colon != std::string::npos) {
        const std::string port = host.substr(colon + 1);
        if (port.empty() || port.size() > 5 ||
            port.find_first_not_of("0123456789") != std::string::npos)
            return false;
        host.erase(colon);
    }
    if (host.empty() || host == "[]") return false;
    for (char c : host)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
    return true;
}

// Names in the order a person reads them: "level2" before "level10".
bool naturalLess(const std::string& a, const std::string& b) {
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (std::isdigit(static_cast<unsigned char>(a[i])) &&
            std::isdigit(static_cast<unsigned char>(b[j]))) {
            // Two runs of digits are compared as numbers but kept as text, so a run of any length
            // cannot overflow.
            size_t ie = i, je = j;
            while (ie < a.size() && std::isdigit(static_cast<unsigned char>(a[ie]))) ++ie;
            while (je < b.size() && std::isdigit(static_cast<unsigned char>(b[je]))) ++je;
            std::string da = a.substr(i, ie - i), db = b.substr(j, je - j);
            // Leading zeros do not count: "007" becomes "7". For "000" the search gives npos,
            // which min cuts to the size, so zero becomes an empty string and sorts before every
            // other number.
            da.erase(0, std::min(da.find_first_not_of('0'), da.size()));
            db.erase(0, std::min(db.find_first_not_of('0'), db.size()));
            // Without leading zeros, the longer number is the larger: "2" has one digit and "10"
            // two, so "level2" comes first. With equal lengths, text order is number order.
            if (da.size() != db.size()) return da.size() < db.size();
            if (da != db) return da < db;
            // The runs are equal in value but may differ in length, as "01" and "1" do, so each
            // index jumps to the end of its own run.
            i = ie;
            j = je;
            continue;
        }
        const int ca = std::tolower(static_cast<unsigned char>(a[i]));
        const int cb = std::tolower(static_cast<unsigned char>(b[j]));
        if (ca != cb) return ca < cb;
        ++i;
        ++j;
    }
    // One name has run out, and the one with nothing left comes first. "level1" and "level01" both
    // end here with nothing left and count as equal.
    return a.size() - i < b.size() - j;
}

// Splits at the first x, so "1x2x3" fails on its second part, "2x3". On failure w may already have
// been overwritten; main gives up then and does not use it.
bool parseSize(const std::string& text, int& w, int& h) {
    auto x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    auto number = [](const std::string& part, int& out) {
        // std::stoi throws on empty text and on a value too large for int; at most five digits,
        // with no sign, rules out both.
        if (part.empty() || part.size() > 5 ||
            part.find_first_not_of("0123456789") != std::string::npos)
            return false;
        out = std::stoi(part);
        return out > 0 && out <= kMaxSide;
    };
    return number(text.substr(0, x), w) && number(text.substr(x + 1), h);
}

// CLI11's range check alone calls "abc" out of range; a number is checked for first.
CLI::Validator number(const char* what) {
    // The validator keeps the pointer, not a copy, so what must outlive it; the callers pass
    // string literals. In CLI11 an empty result accepts the value and any other text is the error
    // shown.
    return CLI::Validator(
        [what](std::string& text) -> std::string {
            double v = 0;
            // "nan" and "inf" can convert to a double, so finiteness is tested as well.
            return CLI::detail::lexical_cast(text, v) && std::isfinite(v)
                       ? std::string()
                       : std::string(what) + " \"" + text + "\" is not a number";
        },
        "NUMBER");
}

// The data folder is made and checked at start: finding it unusable only at exit would lose a
// whole game's progress. An empty text on success, else what is wrong.
std::string dataDirProblem(const std::string& dir) {
    namespace fs = std::filesystem;
    // With an error code the filesystem calls report failure through it instead of throwing.
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        if (fs::exists(dir, ec)) return "is not a folder";
        if (!fs::create_directories(dir, ec) || ec) return "cannot be created";
    }
    // Making a file in a folder takes both write and search permission. This runs for a folder
    // that was already there and for one just created.
    if (::access(dir.c_str(), W_OK | X_OK) != 0) return "is not writable";
    return "";
}

bool quitting(engine::Engine& e) {
    return e.quitRequested();
}

// Headless: fixed steps, as many as asked, so every run is repeatable. Only the last frame
// is drawn, and only for a screenshot (or when the game itself reads the screen).
void runHeadless(engine::Engine& e, engine::Renderer& r, const Options& o) {
    long frames = kDefaultHeadlessFrames;
    if (o.frames || o.seconds) {
        // With --seconds alone the count starts at the largest long, so the minimum below picks
        // the seconds; with both options the smaller limit wins. For example, --frames 100
        // --seconds 0.5 runs 30 frames.
        frames = o.frames ? *o.frames : std::numeric_limits<long>::max();
        // Rounded, not truncated: a quotient that lands just under a whole number would otherwise
        // lose a frame.
        if (o.seconds) frames = std::min(frames, std::lround(*o.seconds / kHeadlessDt));
    }
    r.setDrawOnDemand(true);
    // Downloads take real time and fixed steps take next to none: while one is pending, the
    // steps keep real time, so an answer lands at the game time it would on a device.
    auto* web = e.system<engine::WebClient>();
    const auto step = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(kHeadlessDt));
    for (long i = 0; i < frames && !quitting(e); ++i) {
        // The request has to come before the frame it is meant for.
        if (i == frames - 1 && !o.screenshot.empty()) r.drawNextFrame();
        // Taken before the frame, so the time the frame itself uses counts towards the step and
        // only the rest is slept.
        const auto due = std::chrono::steady_clock::now() + step;
        e.frame(kHeadlessDt);
        if (web && web->pending() > 0) std::this_thread::sleep_until(due);
    }
}

// A window: real time, capped to a steady rate; ends when closed, when the game quits, or at
// the asked frame count or duration.
void runWindow(engine::Engine& e, engine::Renderer& r, const Options& o) {
    using clock = std::chrono::steady_clock;
    auto start = clock::now();
    auto last = start;
    auto due = start;
    const auto budget =
        std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(kFrameBudget));
    // Without --frames there is no count to reach, and the loop ends at one of its breaks.
    for (long i = 0; !o.frames || i < *o.frames; ++i) {
        if (!r.pollEvents()) break;
        auto now = clock::now();
        if (o.seconds && std::chrono::duration<double>(now - start).count() >= *o.seconds) break;
        // Measured from the start of one frame to the start of the next, so it includes the sleep;
        // the first is close to zero.
        double dt = std::chrono::duration<double>(now - last).count();
        last = now;
        e.frame(dt);
        if (quitting(e)) break;
        // Advances from the previous deadline, not from now, so a late wake-up shortens the next
        // wait instead of slowing the average rate. A 20 ms frame ends about 3 ms late, and the
        // next one makes that up. More than four budgets behind, about 67 ms, the schedule
        // restarts from now.
        due += budget;
        now = clock::now();
        if (due > now)
            std::this_thread::sleep_until(due);
        else if (now - due > budget * 4)
            due = now;  // fell far behind (a stall): do not rush to catch up
    }
}

}  // namespace

int main(int argc, char** argv) {
    game::registerGame();
    CLI::App cli{
        "Bow and balloons: a hero with a bow, arrows and evil balloons.\n"
        "Opens a window on the boot scene; --headless runs without one."};
    cli.footer(
        "Scenes: --scene takes a scene of the content folder by name (any case): boot (the\n"
        "default), MainMenu, LevelMenu, level1, level2, ...; --list-scenes prints them all.\n"
        "\n"
        "Touch script (--input): text, one event a line, '#' starts a comment:\n"
        "  <seconds> down|move|up <x> <y>   a touch, in screen pixels from the bottom-left\n"
        "  <seconds> key back               the Back key (Escape)\n"
        "Seconds count real time from the start of the run and never go back; headless\n"
        "frames are 1/60 s. For example content/input/level1_win.txt.\n"
        "\n"
        "Headless, a run stops after " +
        std::to_string(kDefaultHeadlessFrames) + " frames (" +
        std::to_string(kDefaultHeadlessFrames / 60) +
        " s) unless --frames or --seconds says otherwise;\n"
        "a window runs until it is closed.\n"
        "\n"
        "Data folder (preferences and saves): --data-dir, else\n  " +
        engine::DataFolder::defaultPath().string() +
        "\n  ($XDG_DATA_HOME/bowballoon, or ~/.local/share/bowballoon).\n"
        "\n"
        "A headless run in a level ends by printing one line on standard output:\n"
        "  level N: won, S stars, at T s   (the level was won, with S stars)\n"
        "  level N: failed at T s          (the level was failed)\n"
        "  level N: playing                (neither happened)\n"
        "T is the level's time in seconds. Outside a level nothing is printed. The log goes to\n"
        "standard error.\n"
        "\n"
        "Exit status: 0 a clean run; 1 bad arguments (or an unusable data folder); 2 bad\n"
        "content (an unknown scene, or one that does not load); 3 the run could not write\n"
        "what it had to (the screenshot, the saves).");
    Options o;
    bool listScenes = false;
    cli.add_flag("--headless", o.headless, "run without a window, drawing off screen");
    cli.add_option("--frames", o.frames, "stop after this many frames")
        ->option_text("N")
        ->check(number("frames"))
        ->check(CLI::Range(0, std::numeric_limits<int>::max()));
    cli.add_option("--seconds", o.seconds, "stop after this many seconds")
        ->option_text("S")
        ->check(number("seconds"))
        ->check(CLI::Range(0.0, 1e7));
    cli.add_option("--scene", o.scene, "scene to start in (default boot)")->option_text("NAME");
    cli.add_flag("--list-scenes", listScenes, "print the scene names and exit");
    cli.add_option("--input", o.input, "touch script to replay (format below)")
        ->option_text("FILE")
        ->check(CLI::ExistingFile);
    cli.add_option("--screenshot", o.screenshot, "write the last frame as a PNG")
        ->option_text("FILE");
    cli.add_option("--data-dir", o.dataDir, "folder for preferences and saves (default below)")
        ->option_text("DIR");
    cli.add_option("--seed", o.seed, "seed of the random source")->option_text("N");
    cli.add_option("--list-url", o.listUrl, "http(s) address of the promotion list server")
        ->option_text("URL");
    cli.add_option("--size", o.size, "screen size in pixels (default 1280x720)")
        ->option_text("WxH");
    cli.add_option("--content", o.content, "content folder (scenes, templates, sprites...)")
        ->option_text("DIR")
        ->check(CLI::ExistingDirectory);
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& err) {
        // CLI11 throws for --help too, with code 0. exit prints the help or the error, and its
        // many non-zero codes are folded into one.
        int code = cli.exit(err);
        return code == 0 ? kOk : kBadArguments;
    }
    if (!parseSize(o.size, o.width, o.height)) {
        fail("--size must be WxH with each side 1.." + std::to_string(kMaxSide) + ", got \"" +
             o.size + "\"");
        return kBadArguments;
    }
    // The promotion list's address: checked here, handed to the setting that reads it.
    if (cli.count("--list-url") > 0 && !validListUrl(o.listUrl)) {
        fail("--list-url must be an http:// or https:// address with a host, got \"" + o.listUrl +
             "\"");
        return kBadArguments;
    }
    // Without this check an explicit empty folder would pass for "not given" and silently use the
    // default one.
    if (cli.count("--data-dir") > 0 && o.dataDir.empty()) {
        fail("--data-dir must name a folder, got \"\"");
        return kBadArguments;
    }
    if (listScenes) {
        engine::EngineConfig config;
        if (!o.content.empty()) config.contentDir = o.content;
        config.headless = true;
        // This engine serves to read the scene names; no scene is loaded and no frame runs.
        engine::Engine e(config);
        std::vector<std::string> names = e.scenes().sceneNames();
        std::sort(names.begin(), names.end(), naturalLess);
        for (const auto& name : names) std::printf("%s\n", quoted(name).c_str());
        return kOk;
    }
    // Loaded before the engine is built, so a bad script counts as a bad argument. Each of its
    // errors is printed, then a line naming the file.
    std::optional<engine::TouchScript> script;
    if (!o.input.empty()) {
        script = engine::TouchScript::load(o.input);
        if (!script->ok()) {
            for (const auto& msg : script->errors()) fail(msg);
            fail("touch script " + o.input + " does not load");
            return kBadArguments;
        }
    }

    if (!o.dataDir.empty()) {
        if (std::string problem = dataDirProblem(o.dataDir); !problem.empty()) {
            fail("--data-dir \"" + o.dataDir + "\" " + problem);
            return kBadArguments;
        }
    } else {
        // The default folder is checked as strictly: finding it unusable only at exit would
        // lose the run's progress.
        const std::string dir = engine::DataFolder::defaultPath().string();
        if (std::string problem = dataDirProblem(dir); !problem.empty()) {
            fail("the data folder \"" + dir + "\" " + problem + "; give another with --data-dir");
            return kBadArguments;
        }
    }

    if (!o.headless && !engine::Renderer::displayAvailable()) {
        fail("no display; running headless");
        // Must come before the config below copies the flag.
        o.headless = true;
    }
    engine::EngineConfig config;
    if (!o.content.empty()) config.contentDir = o.content;
    config.headless = o.headless;
    config.width = o.width;
    config.height = o.height;
    config.dataDir = o.dataDir;
    int status = kOk;
    {
        // The inner scope destroys the engine before main returns its status.
        engine::Engine e(config);
        e.world().service<engine::NetSettings>().setListUrl(o.listUrl);
        if (o.seed) e.world().service<engine::Random>().seed(*o.seed);
        // Checked before the renderer is enabled, so a mistyped name does not open a window first.
        if (!e.scenes().hasScene(o.scene)) {
            fail("unknown scene \"" + o.scene + "\"");
            return kBadContent;
        }
        engine::Renderer* r = e.system<engine::Renderer>();
        // From here on this flag, not o.headless, tells how the run goes: it drops to false when
        // the window cannot be opened.
        bool window = !o.headless;
        if (window && !r->enable(false)) {
            fail(r->error() + "; running headless");
            window = false;
        }
        // Not fatal: the game still runs and can report its outcome, just without drawing.
        if (!window && !r->enable(true)) fail(r->error() + "; running without drawing");
        // Only a player at a window gets a browser; headless runs record the links.
        e.world().service<engine::LinkOpener>().setHeadless(!window);
        if (script) e.system<engine::Input>()->play(*script);
        if (!e.scenes().loadNow(o.scene)) {
            fail("scene \"" + o.scene + "\" does not load");
            return kBadContent;
        }
        if (window)
            runWindow(e, *r, o);
        else
            runHeadless(e, *r, o);
        // A headless run says how its level went, for scripts and for people alike.
        if (!window) {
            // Read before the world shuts down; it is empty outside a level, and then nothing is
            // printed.
            if (auto outcome = game::MainScript::outcomeIn(e)) {
                std::printf("%s\n", outcome->line().c_str());
                std::fflush(stdout);
            }
        }
        if (!o.screenshot.empty() && !r->saveScreenshot(o.screenshot)) {
            fail("cannot write the screenshot " + o.screenshot);
            status = kRunFailed;
        }
        // The scene goes first, so that what it writes on its way out is in the last flush.
        e.world().shutdown();
        if (!e.world().storage().flushAll()) {
            fail("some stored data could not be written");
            status = kRunFailed;
        }
    }
    return status;
}
