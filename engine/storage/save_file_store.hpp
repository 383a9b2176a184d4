#pragma once
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace engine {

// The keyed save-file store: integers and booleans by key in named files, each one JSON file in
// the data folder under the given name. Names are limited to letters, digits, '.', '_' and '-'
// (not starting with '.', not ending in ".corrupt", not the preference file); others are refused
// and logged. A key never written, or holding another type, reads as the given default.
// Every change is written at once (atomically). Main thread only.
//
// Changes to several files that belong together go through saveAll(): the new contents of every
// file are first written to one journal file, then to the files, then the journal is removed. A
// run cut short in between finds the journal when the store is next used and finishes the
// writes, so either all the changes are stored or none is.
class SaveFileStore {
  public:
    static constexpr const char* kJournalName = ".savefiles.journal";

    struct Change {
        std::string file;
        std::string key;
        std::variant<std::int32_t, bool> value;
    };
    // All the changes as one step; false (logged) when nothing was changed, in memory or on disk,
    // because one of the files may not be written.
    static bool saveAll(const std::vector<Change>& changes);
    // False when what the file held before this run is not known (unreadable, or broken and set
    // aside), or the name is refused: nothing should be added to its values.
    static bool readCleanly(const std::string& file);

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
    // False once a step of this run was rolled back, or when the journal could not be read: the
    // run ends with a failure even if nothing is left to write.
    static bool everythingSaved();

    static bool isValidFileName(const std::string& file);
    // Drops what is in memory; the next access reads the files again (tests: a new run).
    static void reset();
};

}  // namespace engine
