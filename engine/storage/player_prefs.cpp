/*
 * Passes each getter, setter and key call to one StoreFile, created on the first such call; the
 * getters turn its empty optional into the caller's default.
 */
#include "engine/storage/player_prefs.hpp"

#include "engine/storage/data_folder.hpp"
#include "engine/storage/store_file.hpp"

namespace engine {

PlayerPrefs::PlayerPrefs(DataFolder& folder) : folder_(folder) {}
// Defined here, where StoreFile is a complete type: the header only declares it, and unique_ptr
// needs the full type to delete it.
PlayerPrefs::~PlayerPrefs() = default;

DebugLog& PlayerPrefs::log() const {
    return folder_.log();
}

StoreFile& PlayerPrefs::file() {
    if (!file_) file_ = std::make_unique<StoreFile>(folder_, kFileName);
    return *file_;
}

std::int32_t PlayerPrefs::getInt(const std::string& key, std::int32_t defaultValue) {
    return file().getInt(key).value_or(defaultValue);
}
void PlayerPrefs::setInt(const std::string& key, std::int32_t value) {
    file().setInt(key, value);
}

float PlayerPrefs::getFloat(const std::string& key, float defaultValue) {
    return file().getFloat(key).value_or(defaultValue);
}
void PlayerPrefs::setFloat(const std::string& key, float value) {
    file().setFloat(key, value);
}

std::string PlayerPrefs::getString(const std::string& key, const std::string& defaultValue) {
    return file().getString(key).value_or(defaultValue);
}
void PlayerPrefs::setString(const std::string& key, const std::string& value) {
    file().setString(key, value);
}

bool PlayerPrefs::hasKey(const std::string& key) {
    return file().has(key);
}
void PlayerPrefs::deleteKey(const std::string& key) {
    file().erase(key);
}
void PlayerPrefs::deleteAll() {
    file().clear();
}

bool PlayerPrefs::save() {
    // Does not go through file(): when no call has created the store yet there is nothing to
    // write, which counts as success.
    return file_ ? file_->flush() : true;
}

}  // namespace engine
