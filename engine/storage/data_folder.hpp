#pragma once
#include <atomic>
#include <cstddef>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class DebugLog;

// The one folder a run keeps its files in (the world's, see Storage). Every name given here is
// resolved inside it; a name that could reach outside (".." or an absolute path elsewhere) is
// refused and logged. Safe to use from several threads.
class DataFolder {
  public:
    // What goes wrong is said on `log`, which must outlive it.
    explicit DataFolder(DebugLog& log) : log_(log) {}
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;

    DebugLog& log() const { return log_; }

    enum class ReadStatus { Ok, Missing, TooLarge, Failed, Refused };

    // Files bigger than this are not read by default; nothing the game stores comes near it.
    static constexpr std::size_t kMaxReadBytes = 16u * 1024u * 1024u;

    // An empty path goes back to the default folder. Relative paths are made absolute now, so a
    // later change of the working directory does not move the data.
    void set(const std::filesystem::path& folder);
    std::filesystem::path path();
    // $XDG_DATA_HOME (or ~/.local/share) + "/bowballoon".
    static std::filesystem::path defaultPath();

    // The full path of a name inside the folder, or nothing (logged) when the name is refused.
    std::optional<std::filesystem::path> resolve(const std::string& name);

    // Replaces the whole file atomically: a reader sees the old or the new contents, never a mix.
    // Creates the folder (and sub-folders of the name) on first write.
    bool writeAtomic(const std::string& name, std::string_view contents);
    // The whole file, or nothing when it is missing, unreadable, too large or refused.
    std::optional<std::string> read(const std::string& name);
    // Same, but tells a missing file apart from one that could not be read.
    ReadStatus readChecked(const std::string& name, std::string& out,
                           std::size_t maxBytes = kMaxReadBytes);
    bool exists(const std::string& name);
    std::optional<std::filesystem::file_time_type> lastWriteTime(const std::string& name);
    // Renames a file inside the folder, replacing the target if there is one.
    bool moveAside(const std::string& from, const std::string& to);
    // Keeps a broken file for a person to look at: renames it to "<name>.corrupt", or
    // "<name>-2.corrupt" up to "<name>-<kMaxAsideCopies>.corrupt" when earlier copies are there
    // (the last one is replaced once all are taken). Gives the name used, or nothing (logged).
    std::optional<std::string> keepAside(const std::string& name);
    // The same for contents that are not (or no longer) in a file: written to the next free name.
    std::optional<std::string> copyAside(const std::string& name, std::string_view contents);
    static constexpr int kMaxAsideCopies = 10;

    // Fuzzing only: writes stay atomic but skip fsync, which would make each input take
    // milliseconds. The game always syncs.
    void setSyncWrites(bool sync);

    // Temporary files of writes that were cut short (a crash, a kill) are removed the first time
    // a folder is used by this object; one game runs on a data folder at a time.
    int removeStaleTemporaryFiles();
    bool remove(const std::string& name);

  private:
    void sweepOnce(const std::filesystem::path& root);
    std::string nextAsideName(const std::string& name);

    DebugLog& log_;
    std::mutex mutex_;
    std::optional<std::filesystem::path> folder_;
    // The folder whose stale temporary files were already removed.
    std::optional<std::filesystem::path> swept_;
    std::mutex sweepMutex_;
    std::atomic<bool> syncWrites_{true};
};

}  // namespace engine
