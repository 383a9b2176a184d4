#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class DataFolder;
class DebugLog;
class StoreFile;

// The preference store: integers, 32-bit floats and texts by key, kept in "prefs.json" in the
// data folder. A key never written, or holding another type, reads as the given default.
// Every change is written at once (atomically); save() retries a write that failed. The file is
// read on first use. Main thread only.
class PlayerPrefs {
  public:
    static constexpr const char* kFileName = "prefs.json";

    // Kept in `folder`, which must outlive it.
    explicit PlayerPrefs(DataFolder& folder);
    ~PlayerPrefs();
    PlayerPrefs(const PlayerPrefs&) = delete;
    PlayerPrefs& operator=(const PlayerPrefs&) = delete;

    // Where its folder says what went wrong.
    DebugLog& log() const;

    std::int32_t getInt(const std::string& key, std::int32_t defaultValue = 0);
    void setInt(const std::string& key, std::int32_t value);
    float getFloat(const std::string& key, float defaultValue = 0.0f);
    void setFloat(const std::string& key, float value);
    std::string getString(const std::string& key, const std::string& defaultValue = "");
    void setString(const std::string& key, const std::string& value);
    bool hasKey(const std::string& key);
    void deleteKey(const std::string& key);
    void deleteAll();
    bool save();

  private:
    StoreFile& file();

    DataFolder& folder_;
    std::unique_ptr<StoreFile> file_;
};

}  // namespace engine
