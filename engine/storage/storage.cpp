/*
 * Binds both stores to one data folder; flushing runs each before combining results, so one
 * failure skips neither.
 */
#include "engine/storage/storage.hpp"

namespace engine {

Storage::Storage(DebugLog& log, const std::filesystem::path& folder) : folder_(log) {
    if (!folder.empty()) folder_.set(folder);
}

bool Storage::flushAll() {
    bool prefs = prefs_.save();
    bool saves = saveFiles_.flush();
    return prefs && saves && saveFiles_.everythingSaved();
}

}  // namespace engine
