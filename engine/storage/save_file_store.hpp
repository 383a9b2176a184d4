#pragma once
#include <cstdint>
#include <string>

namespace engine {

// The keyed save-file store: integers and booleans by key in named files, each one JSON file in
// the data folder under the given name. Names are limited to letters, digits, '.', '_' and '-'
// (not starting with '.', not ending in ".corrupt", not the preference file); others are refused
// and logged. A key never written, or holding another type, reads as the given default.
// Every change is written at once (atomically). Main thread only.
class SaveFileStore {
  public:
    static void saveInt(const std::string& file, const std::string& key, std::int32_t value);
    static std::int32_t loadInt(const std::string& file, const std::string& key,
                                std::int32_t defaultValue = 0);
    static void saveBool(const std::string& file, const std::string& key, bool value);
    static bool loadBool(const std::string& file, const std::string& key,
                         bool defaultValue = false);
    static bool fileExists(const std::string& file);
    // Whether the key holds a valid value (of either type) in the file.
    static bool keyExists(const std::string& file, const std::string& key);
    static bool flush();

    static bool isValidFileName(const std::string& file);
    // Drops what is in memory; the next access reads the files again (tests: a new run).
    static void reset();
};

}  // namespace engine
