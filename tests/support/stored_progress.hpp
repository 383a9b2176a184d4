#pragma once
#include <filesystem>
#include <functional>
#include <string>

#include "engine/core/debug_log.hpp"
#include "engine/storage/storage.hpp"

// A player's progress written into a data folder before an app run reads it.
namespace stored_progress {

// Runs `write` against the stores of `dataDir` and flushes them.
inline void seed(const std::string& dataDir, const std::function<void(engine::Storage&)>& write) {
    engine::DebugLog log;
    engine::Storage storage(log, dataDir);
    write(storage);
    storage.flushAll();
}

// Runs `read` against a copy of the folder a running app writes to. Opening the folder itself
// would sweep away the app's half-written temporary files, as a second owner of it. False when
// the copy met a file that was being renamed; the caller polls again.
inline bool readWhileWritten(const std::string& dataDir, const std::string& snapshotDir,
                             const std::function<void(engine::Storage&)>& read) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::remove_all(snapshotDir, ec);
    fs::copy(dataDir, snapshotDir, fs::copy_options::recursive, ec);
    if (ec) return false;
    engine::DebugLog log;
    engine::Storage snapshot(log, snapshotDir);
    read(snapshot);
    return true;
}

}  // namespace stored_progress
