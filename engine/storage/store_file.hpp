#pragma once
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace engine {

class DataFolder;

// One JSON document of typed values in the data folder, shared by the preference store and the
// save files. Each entry is {"int": n}, {"float": x}, {"string": "..."} or {"bool": b}; an entry
// of another shape, or of a type other than the one asked for, reads as absent but is kept as it
// was when the file is written again.
//
// Loaded on first use. A file that is not a JSON object (or is larger than kMaxFileBytes) is
// renamed aside to "<name>.corrupt" (numbered when earlier copies are there) and read as empty.
// A file that exists but cannot be read (or cannot be moved aside) blocks writing, so stored
// progress is never replaced by what a failed read left in memory. Entries nested deeper than
// kMaxDepth or larger than kMaxEntryBytes are dropped when read (the file is copied aside first),
// so whatever is kept can always be written and read back.
class StoreFile {
  public:
    static constexpr std::size_t kMaxFileBytes = 4u * 1024u * 1024u;
    // Levels below the document: an entry {"int": 1} is 2 deep.
    static constexpr int kMaxDepth = 16;
    static constexpr std::size_t kMaxEntryBytes = 64u * 1024u;

    // Kept in `folder`, which must outlive it.
    StoreFile(DataFolder& folder, std::string fileName);

    // Whether an entry is one of the typed values above (of a storable range).
    static bool isValidEntry(const nlohmann::json& entry);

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

    // False when what the file held before this run is not known: it could not be read, or it
    // was broken and set aside. Callers that add to stored values check it first.
    bool readCleanly();
    // Refuses every write for the rest of the run (logged with the reason).
    void block(const std::string& why);

    // For writes of several files as one step (the save-file store's journal): change values in
    // memory only, get the text the file would hold, note that it was written, or go back.
    void stage(const std::string& key, const char* type, nlohmann::json value);
    // Nothing when the file may not be written (blocked, or the text would be too large).
    std::optional<std::string> pendingText();
    void markWritten();
    bool dirty() const { return dirty_; }
    struct Snapshot {
        nlohmann::json doc;
        bool dirty = false;
    };
    Snapshot snapshot();
    void restore(Snapshot s);

  private:
    void ensureLoaded();
    void load();
    const nlohmann::json* typed(const std::string& key, const char* type);
    void put(const std::string& key, const char* type, nlohmann::json value);

    DataFolder* folder_;
    std::string fileName_;
    // The folder's path when loaded: a folder switched since is followed, not written into.
    std::filesystem::path loadedFrom_;
    nlohmann::json doc_ = nlohmann::json::object();
    bool loaded_ = false;
    bool present_ = false;
    bool dirty_ = false;
    bool blocked_ = false;
    bool readFailed_ = false;
};

}  // namespace engine
