/*
 * Sends messages to standard error, to a captured list or to both, depending on one shared state.
 * The three levels are treated alike, and the text carries no mark of its level.
 */
#include "engine/core/debug_log.hpp"

#include <cstdio>

namespace engine {
namespace {
struct LogState {
    bool capturing = false;
    bool quiet = false;
    std::vector<std::string> lines;
};
LogState& state() {
    // Built on first use, so logging works even during static initialisation elsewhere.
    static LogState s;
    return s;
}
void emit(const std::string& message) {
    auto& s = state();
    if (s.capturing) s.lines.push_back(message);
    // Quiet counts only during a capture, so printing resumes after stopCapture().
    if (!s.capturing || !s.quiet) std::fprintf(stderr, "%s\n", message.c_str());
}
}  // namespace

void DebugLog::log(const std::string& message) { emit(message); }
void DebugLog::warning(const std::string& message) { emit(message); }
void DebugLog::error(const std::string& message) { emit(message); }

void DebugLog::startCapture(bool quiet) {
    state().capturing = true;
    state().quiet = quiet;
    state().lines.clear();
}
// The captured lines stay readable until the next startCapture() or clearCaptured().
void DebugLog::stopCapture() { state().capturing = false; }
const std::vector<std::string>& DebugLog::captured() { return state().lines; }
bool DebugLog::contains(const std::string& fragment) {
    for (const auto& l : state().lines)
        if (l.find(fragment) != std::string::npos) return true;
    return false;
}
void DebugLog::clearCaptured() { state().lines.clear(); }

}  // namespace engine
