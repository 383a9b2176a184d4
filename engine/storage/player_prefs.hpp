#pragma once
#include <cstdint>
#include <string>

namespace engine {

// The preference store: integers, 32-bit floats and texts by key, kept in "prefs.json" in the
// data folder. A key never written, or holding another type, reads as the given default.
// Every change is written at once (atomically); save() retries a write that failed.
// Main thread only.
class PlayerPrefs {
  public:
    static constexpr const char* kFileName = "prefs.json";

    static std::int32_t getInt(const std::string& key, std::int32_t defaultValue = 0);
    static void setInt(const std::string& key, std::int32_t value);
    static float getFloat(const std::string& key, float defaultValue = 0.0f);
    static void setFloat(const std::string& key, float value);
    static std::string getString(const std::string& key, const std::string& defaultValue = "");
    static void setString(const std::string& key, const std::string& value);
    static bool hasKey(const std::string& key);
    static void deleteKey(const std::string& key);
    static void deleteAll();
    static bool save();

    // Drops what is in memory; the next access reads the file again (tests: a new run).
    static void reset();
};

}  // namespace engine
