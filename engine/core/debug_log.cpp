/*
 * Sends each message to standard error, to a captured list, or to both. All three levels share one
 * path and add no prefix, so the level does not show in the output.
 */
#include "engine/core/debug_log.hpp"

#include <cstdio>

namespace engine {

void DebugLog::emit(const std::string& message) {
    if (capturing_) lines_.push_back(message);
    // Quiet counts only during a capture; outside one, messages are always printed.
    if (!capturing_ || !quiet_) std::fprintf(stderr, "%s\n", message.c_str());
}

void DebugLog::log(const std::string& message) {
    emit(message);
}
void DebugLog::warning(const std::string& message) {
    emit(message);
}
void DebugLog::error(const std::string& message) {
    emit(message);
}

void DebugLog::startCapture(bool quiet) {
    capturing_ = true;
    quiet_ = quiet;
    lines_.clear();
}
void DebugLog::stopCapture() {
    // The captured lines stay readable until the next capture starts or they are cleared.
    capturing_ = false;
}
bool DebugLog::contains(const std::string& fragment) const {
    for (const auto& l : lines_)
        if (l.find(fragment) != std::string::npos) return true;
    return false;
}
void DebugLog::clearCaptured() {
    lines_.clear();
}

}  // namespace engine
