/*
 * Flushes the stores, then raises a process-wide quit flag that stays up until cleared; a failed
 * flush is logged but does not stop the quit.
 */
#include "engine/platform/app_quit.hpp"

#include "engine/core/debug_log.hpp"
#include "engine/storage/storage.hpp"

namespace engine {
namespace {
bool& flag() {
    static bool requested = false;
    return requested;
}
}  // namespace

void AppQuit::request() {
    if (!Storage::flushAll()) DebugLog::error("AppQuit: some stored data could not be written");
    flag() = true;
}

bool AppQuit::requested() {
    return flag();
}
void AppQuit::clear() {
    flag() = false;
}

}  // namespace engine
