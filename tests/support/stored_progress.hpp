#pragma once
#include <functional>
#include <string>

#include "engine/storage/storage.hpp"

// A player's progress written into a data folder before an app run reads it.
namespace stored_progress {

// Runs `write` against the stores of `dataDir` and flushes them.
inline void seed(const std::string& dataDir, const std::function<void(engine::Storage&)>& write) {
    engine::Storage storage(dataDir);
    write(storage);
    storage.flushAll();
}

}  // namespace stored_progress
