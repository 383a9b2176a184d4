#pragma once
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace engine {

// One JSON document of typed values in the data folder, shared by the preference store and the
// save files. Each entry is {"int": n}, {"float": x}, {"string": "..."} or {"bool": b}; an entry
// of another shape, or of a type other than the one asked for, reads as absent but is kept as it
// was when the file is written again.
//
// Loaded on first use. A file that is not a JSON object is renamed aside to "<name>.corrupt" and
// read as empty. A file that exists but cannot be read (or cannot be moved aside) blocks writing,
// so stored progress is never replaced by what a failed read left in memory.
class StoreFile {
  public:
    explicit StoreFile(std::string fileName);

    std::optional<std::int32_t> getInt(const std::string& key);
    std::optional<float> getFloat(const std::string& key);
    std::optional<std::string> getString(const std::string& key);
    std::optional<bool> getBool(const std::string& key);
    // Whether the key holds a value of one of the known types.
    bool has(const std::string& key);

    // Each change is written at once; a failed write stays pending for the next flush.
    void setInt(const std::string& key, std::int32_t value);
    void setFloat(const std::string& key, float value);
    void setString(const std::string& key, const std::string& value);
    void setBool(const std::string& key, bool value);
    void erase(const std::string& key);
    void clear();

    // True when the file was on disk when loaded or has been written since.
    bool exists();
    bool flush();
    const std::string& fileName() const { return fileName_; }

  private:
    void ensureLoaded();
    void load();
    const nlohmann::json* typed(const std::string& key, const char* type);
    void put(const std::string& key, const char* type, nlohmann::json value);

    std::string fileName_;
    std::filesystem::path folder_;
    nlohmann::json doc_ = nlohmann::json::object();
    bool loaded_ = false;
    bool present_ = false;
    bool dirty_ = false;
    bool blocked_ = false;
};

}  // namespace engine
