/*
 * Parses a text script of timed pointer and key events, one per line, into a list that Input
 * replays. load reads the file under a size limit and passes the text to fromText, which checks
 * each line and gathers every error with its line number, so one run reports all the bad lines.
 * Problems are returned in the script's error list, and a script with any error carries no events.
 */
#include "engine/input/touch_script.hpp"

#include "engine/core/text_file.hpp"

#include <limits>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

namespace engine {
namespace {

// Bigger than any hand-written or recorded script; keeps a wrong file from eating memory.
constexpr std::uintmax_t kMaxScriptBytes = 16 * 1024 * 1024;

// Accepts a token only if the whole of it is a number, so "1.5s" fails because parsing stops
// before the s. A leading plus is skipped first, as from_chars does not take one, and the finite
// test refuses "inf" and "nan", which from_chars does parse.
bool parseNumber(const std::string& token, double& out) {
    const char* first = token.data();
    const char* last = first + token.size();
    if (first != last && *first == '+') ++first;
    auto [ptr, ec] = std::from_chars(first, last, out);
    // Positions and times become floats later: refuse what a float cannot hold.
    return ec == std::errc() && ptr == last && std::isfinite(out) &&
           std::fabs(out) <= std::numeric_limits<float>::max();
}

std::vector<std::string> tokens(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    std::string t;
    while (in >> t) out.push_back(t);
    return out;
}

}  // namespace

TouchScript TouchScript::load(const std::string& path) {
    TouchScript s;
    s.name_ = path;
    std::string text;
    switch (TextFile::read(path, text, kMaxScriptBytes)) {
        case TextFile::Status::Ok:
            return fromText(text, path);
        case TextFile::Status::TooLarge:
            s.errors_.push_back(path + ": the touch script is too large");
            return s;
        default:
            s.errors_.push_back(path + ": cannot read the touch script");
            return s;
    }
}

TouchScript TouchScript::fromText(const std::string& text, const std::string& name) {
    TouchScript s;
    s.name_ = name;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    double lastTime = 0;
    std::vector<Event> events;
    while (std::getline(in, raw)) {
        ++lineNo;
        auto fail = [&](const std::string& message) {
            s.errors_.push_back(name + ":" + std::to_string(lineNo) + ": " + message);
        };
        // Cuts a comment off before splitting, so a line holding nothing else has no tokens and is
        // skipped, yet still counts in lineNo.
        if (auto hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
        auto t = tokens(raw);
        if (t.empty()) continue;

        double time = 0;
        if (!parseNumber(t[0], time) || time < 0) {
            fail("expected a time in seconds (0 or more), got \"" + t[0] + "\"");
            continue;
        }
        if (t.size() < 2) {
            fail("missing the event after the time");
            continue;
        }
        // Equal times pass and keep their order in the file. Playback stops at the first event not
        // yet due, so an earlier time further down would be delivered late.
        if (time < lastTime) {
            fail("time " + t[0] + " is earlier than the line before");
            continue;
        }
        const std::string& verb = t[1];
        if (verb == "key") {
            if (t.size() != 3 || t[2] != "back") {
                fail("expected \"key back\"");
                continue;
            }
            // Press and release share one time; Input holds the release back a frame, so both
            // edges can be seen.
            events.push_back({time, InputEvent::keyDown(Key::Back), lineNo});
            events.push_back({time, InputEvent::keyUp(Key::Back), lineNo});
        } else if (verb == "down" || verb == "move" || verb == "up") {
            double x = 0, y = 0;
            if (t.size() != 4) {
                fail("expected \"" + verb + " <x> <y>\"");
                continue;
            }
            if (!parseNumber(t[2], x) || !parseNumber(t[3], y)) {
                fail("the position must be two numbers, got \"" + t[2] + " " + t[3] + "\"");
                continue;
            }
            Vec2 p{static_cast<float>(x), static_cast<float>(y)};
            InputEvent e = verb == "down"   ? InputEvent::down(p)
                           : verb == "move" ? InputEvent::move(p)
                                            : InputEvent::up(p);
            events.push_back({time, e, lineNo});
        } else {
            fail("unknown event \"" + verb + "\" (expected down, move, up or key)");
            continue;
        }
        // Reached only by accepted lines, so a rejected one does not shift the time that later
        // lines are checked against. After a good line at 1 and a bad verb at 3, a line at 2
        // brings no second error.
        lastTime = time;
    }
    // One bad line withholds all the events, so a script is never played in part.
    if (s.errors_.empty()) s.events_ = std::move(events);
    return s;
}

}  // namespace engine
