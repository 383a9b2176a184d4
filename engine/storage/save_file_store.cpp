#include "engine/storage/save_file_store.hpp"

#include <map>

#include "engine/core/debug_log.hpp"
#include "engine/storage/player_prefs.hpp"
#include "engine/storage/store_file.hpp"

namespace engine {
namespace {
constexpr std::size_t kMaxNameLength = 128;

std::map<std::string, StoreFile>& files() {
    static std::map<std::string, StoreFile> open;
    return open;
}

bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Null when the name is refused (logged).
StoreFile* fileFor(const std::string& name) {
    if (!SaveFileStore::isValidFileName(name)) {
        std::string shown;
        for (char c : name) shown += (static_cast<unsigned char>(c) < 0x20) ? '?' : c;
        DebugLog::error("SaveFileStore: refused save file name \"" + shown + "\"");
        return nullptr;
    }
    auto& open = files();
    auto it = open.find(name);
    if (it == open.end()) it = open.emplace(name, StoreFile(name)).first;
    return &it->second;
}
}  // namespace

bool SaveFileStore::isValidFileName(const std::string& file) {
    if (file.empty() || file.size() > kMaxNameLength || file.front() == '.') return false;
    for (char c : file) {
        bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                  c == '.' || c == '_' || c == '-';
        if (!ok) return false;
    }
    // Keep clear of the preference file and of the copies kept aside.
    return file != PlayerPrefs::kFileName && !endsWith(file, ".corrupt");
}

void SaveFileStore::saveInt(const std::string& file, const std::string& key, std::int32_t value) {
    if (StoreFile* f = fileFor(file)) f->setInt(key, value);
}

std::int32_t SaveFileStore::loadInt(const std::string& file, const std::string& key,
                                    std::int32_t defaultValue) {
    StoreFile* f = fileFor(file);
    return f ? f->getInt(key).value_or(defaultValue) : defaultValue;
}

void SaveFileStore::saveBool(const std::string& file, const std::string& key, bool value) {
    if (StoreFile* f = fileFor(file)) f->setBool(key, value);
}

bool SaveFileStore::loadBool(const std::string& file, const std::string& key, bool defaultValue) {
    StoreFile* f = fileFor(file);
    return f ? f->getBool(key).value_or(defaultValue) : defaultValue;
}

bool SaveFileStore::fileExists(const std::string& file) {
    StoreFile* f = fileFor(file);
    return f && f->exists();
}

bool SaveFileStore::keyExists(const std::string& file, const std::string& key) {
    StoreFile* f = fileFor(file);
    return f && f->has(key);
}

bool SaveFileStore::flush() {
    bool ok = true;
    for (auto& [name, file] : files()) ok = file.flush() && ok;
    return ok;
}

void SaveFileStore::reset() {
    files().clear();
}

}  // namespace engine
