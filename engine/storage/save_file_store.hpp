#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "engine/storage/store_file.hpp"

namespace engine {

class DataFolder;
class DebugLog;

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

    // Kept in `folder`, which must outlive it.
    explicit SaveFileStore(DataFolder& folder);
    ~SaveFileStore();
    SaveFileStore(const SaveFileStore&) = delete;
    SaveFileStore& operator=(const SaveFileStore&) = delete;

    // Where its folder says what went wrong.
    DebugLog& log() const;

    struct Change {
        std::string file;
        std::string key;
        std::variant<std::int32_t, bool> value;
    };
    // All the changes as one step; false (logged) when nothing was changed, in memory or on disk,
    // because one of the files may not be written.
    bool saveAll(const std::vector<Change>& changes);
    // False when what the file held before this run is not known (unreadable, or broken and set
    // aside), or the name is refused: nothing should be added to its values.
    bool readCleanly(const std::string& file);

    void saveInt(const std::string& file, const std::string& key, std::int32_t value);
    std::int32_t loadInt(const std::string& file, const std::string& key,
                         std::int32_t defaultValue = 0);
    void saveBool(const std::string& file, const std::string& key, bool value);
    bool loadBool(const std::string& file, const std::string& key, bool defaultValue = false);
    bool fileExists(const std::string& file);
    // Whether the key holds a valid value (of either type) in the file.
    bool keyExists(const std::string& file, const std::string& key);
    bool flush();
    // False once a step of this run was rolled back, or when the journal could not be read: the
    // run ends with a failure even if nothing is left to write.
    bool everythingSaved();

    static bool isValidFileName(const std::string& file);

  private:
    StoreFile& openFile(const std::string& name);
    StoreFile* fileFor(const std::string& name);
    bool applyJournal(const std::map<std::string, std::string>& texts);
    void recoverJournal();
    bool commit(const std::vector<StoreFile*>& group);
    std::vector<StoreFile*> groupWith(const std::string& name);
    template <class T>
    void saveOne(const std::string& file, const std::string& key, T value, const char* type);

    DataFolder& folder_;
    std::map<std::string, StoreFile> files_;
    // The folder whose journal was looked at.
    std::optional<std::filesystem::path> recovered_;
    // Files of a step whose journal is still on disk (a write after it failed): later changes to
    // them go through the journal too, or the journal would bring back older contents.
    std::set<std::string> pending_;
    // The journal is there but cannot be read: which files it covers is unknown, so none is
    // written in this run.
    bool unreadable_ = false;
    // A step of this run was rolled back: the run must not end as if everything was saved, even
    // when nothing is left to write.
    bool lostChanges_ = false;
};

}  // namespace engine
