/*
 * Forwards typed preference calls to one StoreFile that is created on first access and held in a
 * function-local static. Setters return nothing, so a failed write shows only in the log and in
 * the result of save().
 */
#include "engine/storage/player_prefs.hpp"

#include <memory>

#include "engine/storage/store_file.hpp"

namespace engine {
namespace {
std::unique_ptr<StoreFile>& slot() {
    static std::unique_ptr<StoreFile> file;
    return file;
}
StoreFile& prefs() {
    // A reference, so the assignment below fills the static itself.
    auto& file = slot();
    if (!file) file = std::make_unique<StoreFile>(PlayerPrefs::kFileName);
    return *file;
}
}  // namespace

std::int32_t PlayerPrefs::getInt(const std::string& key, std::int32_t defaultValue) {
    return prefs().getInt(key).value_or(defaultValue);
}
void PlayerPrefs::setInt(const std::string& key, std::int32_t value) {
    prefs().setInt(key, value);
}

float PlayerPrefs::getFloat(const std::string& key, float defaultValue) {
    return prefs().getFloat(key).value_or(defaultValue);
}
void PlayerPrefs::setFloat(const std::string& key, float value) {
    prefs().setFloat(key, value);
}

std::string PlayerPrefs::getString(const std::string& key, const std::string& defaultValue) {
    return prefs().getString(key).value_or(defaultValue);
}
void PlayerPrefs::setString(const std::string& key, const std::string& value) {
    prefs().setString(key, value);
}

bool PlayerPrefs::hasKey(const std::string& key) {
    return prefs().has(key);
}
void PlayerPrefs::deleteKey(const std::string& key) {
    prefs().erase(key);
}
void PlayerPrefs::deleteAll() {
    prefs().clear();
}

bool PlayerPrefs::save() {
    // Goes through slot(), not prefs(): with no store created yet, nothing can be pending.
    return slot() ? slot()->flush() : true;
}

void PlayerPrefs::reset() {
    // Destroying the StoreFile does not flush it, so a change whose write failed is lost here.
    slot().reset();
}

}  // namespace engine
