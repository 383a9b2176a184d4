#pragma once
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The one folder the game keeps its files in. Every name given here is resolved inside it; a name
// that could reach outside (".." or an absolute path elsewhere) is refused and logged.
class DataFolder {
  public:
    enum class ReadStatus { Ok, Missing, TooLarge, Failed, Refused };

    // Files bigger than this are not read by default; nothing the game stores comes near it.
    static constexpr std::size_t kMaxReadBytes = 16u * 1024u * 1024u;

    // An empty path goes back to the default folder. Relative paths are made absolute now, so a
    // later change of the working directory does not move the data.
    static void set(const std::filesystem::path& folder);
    static std::filesystem::path path();
    // $XDG_DATA_HOME (or ~/.local/share) + "/bowballoon".
    static std::filesystem::path defaultPath();

    // The full path of a name inside the folder, or nothing (logged) when the name is refused.
    static std::optional<std::filesystem::path> resolve(const std::string& name);

    // Replaces the whole file atomically: a reader sees the old or the new contents, never a mix.
    // Creates the folder (and sub-folders of the name) on first write.
    static bool writeAtomic(const std::string& name, std::string_view contents);
    // The whole file, or nothing when it is missing, unreadable, too large or refused.
    static std::optional<std::string> read(const std::string& name);
    // Same, but tells a missing file apart from one that could not be read.
    static ReadStatus readChecked(const std::string& name, std::string& out,
                                  std::size_t maxBytes = kMaxReadBytes);
    static bool exists(const std::string& name);
    static std::optional<std::filesystem::file_time_type> lastWriteTime(const std::string& name);
    // Renames a file inside the folder, replacing the target if there is one.
    static bool moveAside(const std::string& from, const std::string& to);
    // Keeps a broken file for a person to look at: renames it to "<name>.corrupt", or
    // "<name>-2.corrupt" up to "<name>-<kMaxAsideCopies>.corrupt" when earlier copies are there
    // (the last one is replaced once all are taken). Gives the name used, or nothing (logged).
    static std::optional<std::string> keepAside(const std::string& name);
    // The same for contents that are not (or no longer) in a file: written to the next free name.
    static std::optional<std::string> copyAside(const std::string& name, std::string_view contents);
    static constexpr int kMaxAsideCopies = 10;

    // Temporary files of writes that were cut short (a crash, a kill) are removed the first time
    // a folder is used in a run; one game runs on a data folder at a time.
    static int removeStaleTemporaryFiles();
    static bool remove(const std::string& name);
};

}  // namespace engine
