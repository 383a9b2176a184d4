#pragma once
#include <filesystem>

#include "engine/storage/data_folder.hpp"
#include "engine/storage/player_prefs.hpp"
#include "engine/storage/save_file_store.hpp"

namespace engine {

// A run's stored data: the data folder, the preference store and the save files in it. The world
// owns one (`world.storage()`) and hands it the world's log; a test or a tool that only needs the
// files makes its own with a log it owns, and a new one on the same folder reads what the last one
// left, as the next run would.
class Storage {
  public:
    // An empty folder is the default one (DataFolder::defaultPath()). What goes wrong is said on
    // `log`, which must outlive it.
    explicit Storage(DebugLog& log, const std::filesystem::path& folder = {});
    Storage(const Storage&) = delete;
    Storage& operator=(const Storage&) = delete;

    DataFolder& folder() { return folder_; }
    PlayerPrefs& prefs() { return prefs_; }
    SaveFileStore& saveFiles() { return saveFiles_; }

    // Writes anything still pending in the preference store and the save files; false when
    // something of this run was not saved, now or earlier.
    bool flushAll();

  private:
    DataFolder folder_;
    PlayerPrefs prefs_{folder_};
    SaveFileStore saveFiles_{folder_};
};

}  // namespace engine
