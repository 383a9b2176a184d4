#pragma once
#include <filesystem>
#include <functional>
#include <string>

#include "engine/storage/data_folder.hpp"
#include "engine/storage/storage.hpp"

// A player's progress written into a data folder before an app run reads it.
namespace stored_progress {

// Runs `write` (PlayerPrefs and SaveFileStore calls) against `dataDir` and flushes it; the
// test's own data folder and stores are as they were afterwards.
inline void seed(const std::string& dataDir, const std::function<void()>& write) {
    auto previous = engine::DataFolder::path();
    engine::DataFolder::set(dataDir);
    engine::Storage::resetAll();
    write();
    engine::Storage::flushAll();
    engine::DataFolder::set(previous);
    engine::Storage::resetAll();
}

// Runs `read` against a copy of the folder a running app writes to. Opening the folder itself
// would sweep away the app's half-written temporary files, as a second owner of it. False when
// the copy met a file that was being renamed; the caller polls again.
inline bool readWhileWritten(const std::string& dataDir, const std::string& snapshotDir,
                             const std::function<void()>& read) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::remove_all(snapshotDir, ec);
    fs::copy(dataDir, snapshotDir, fs::copy_options::recursive, ec);
    if (ec) return false;
    auto previous = engine::DataFolder::path();
    engine::DataFolder::set(snapshotDir);
    engine::Storage::resetAll();
    read();
    engine::DataFolder::set(previous);
    engine::Storage::resetAll();
    return true;
}

}  // namespace stored_progress
