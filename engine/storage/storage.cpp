#include "engine/storage/storage.hpp"

#include "engine/storage/player_prefs.hpp"
#include "engine/storage/save_file_store.hpp"

namespace engine {

bool Storage::flushAll() {
    bool prefs = PlayerPrefs::save();
    bool saves = SaveFileStore::flush();
    return prefs && saves && SaveFileStore::everythingSaved();
}

void Storage::resetAll() {
    PlayerPrefs::reset();
    SaveFileStore::reset();
}

}  // namespace engine
