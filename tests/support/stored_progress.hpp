#pragma once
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

}  // namespace stored_progress
