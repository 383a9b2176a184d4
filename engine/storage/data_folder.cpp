/*
 * Reads, writes, renames and removes files by name below one data folder, through POSIX calls.
 * Names go through `resolve`, which refuses those that lead out of the folder and, on first use of
 * a root, sweeps out temporary files left by interrupted writes. Writes fill a temporary file next
 * to the target and rename it over the target. The folder and the sweep mark are guarded by
 * `mutex_`; `sweepMutex_` is taken before it, never after. Failures come back as return values,
 * mostly with a log line.
 */
#include "engine/storage/data_folder.hpp"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <system_error>
#include <vector>

#include "engine/core/debug_log.hpp"

namespace engine {
namespace fs = std::filesystem;

namespace {
std::string errnoText(int err) {
    return std::strerror(err);
}

// Names in log lines are shown with control characters masked, so a hostile name cannot forge
// further log lines.
std::string shown(std::string_view name) {
    std::string out;
    for (char c : name) out += (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? '?' : c;
    return out;
}

// A single write may take only part of the data, so the loop goes on from where it stopped; EINTR
// means nothing was taken and the same bytes are tried again. After false, errno still belongs to
// the failed write.
bool writeAll(int fd, std::string_view data) {
    const char* p = data.data();
    std::size_t left = data.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

// Makes the rename itself durable.
bool syncFolder(const fs::path& folder, bool sync) {
    // With syncing off this counts as success, so callers do not warn about a step that was not
    // wanted.
    if (!sync) return true;
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// Creates the missing folders one by one and syncs each one's parent, so that a folder made on
// the first save is still there after a power cut, and the file renamed into it with it.
bool makeFolders(const fs::path& folder, bool sync, std::string& why) {
    std::vector<fs::path> missing;
    // Climbs to the nearest ancestor that exists. For /a/b/c with only /a there, the list becomes
    // /a/b/c, /a/b, and the loop below walks it backwards so that each parent is made before its
    // child.
    for (fs::path p = folder; !p.empty(); p = p.parent_path()) {
        struct stat info {};
        if (::stat(p.c_str(), &info) == 0) {
            if (!S_ISDIR(info.st_mode)) {
                why = "\"" + shown(p.string()) + "\" is not a folder";
                return false;
            }
            break;
        }
        // Any error other than plain absence ends the climb, since making folders would not cure
        // it.
        if (errno != ENOENT) {
            why = errnoText(errno);
            return false;
        }
        missing.push_back(p);
        // The root is its own parent; without this stop the climb would not end.
        if (p == p.parent_path()) break;
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        // EEXIST is accepted because another thread or process may have made the folder since the
        // check above. Mode 0700 gives access to the owner alone.
        if (::mkdir(it->c_str(), 0700) != 0 && errno != EEXIST) {
            why = errnoText(errno);
            return false;
        }
        // A failed sync still returns true but leaves its text in `why`, which `writeAtomic` logs
        // as a warning before it goes on.
        if (!syncFolder(it->parent_path(), sync))
            why = "could not sync " + it->parent_path().string();
    }
    return true;
}

// ".<name>.tmp-XXXXXX", as writeAtomic names them.
bool isTemporaryName(const std::string& name) {
    constexpr std::size_t kTail = 11;  // ".tmp-" and the six characters mkostemp fills in
    // At least one character must stand between the dot and the tail. ".a.tmp-x1y2z3" has 13
    // characters, so ".tmp-" is looked for at 13 - 11 = 2.
    return name.size() > kTail + 1 && name[0] == '.' &&
           name.compare(name.size() - kTail, 5, ".tmp-") == 0;
}

}  // namespace

void DataFolder::sweepOnce(const fs::path& root) {
    // Held for the whole sweep, so that another thread resolving a name waits for its end;
    // otherwise that thread's fresh temporary file could be swept away as stale.
    std::lock_guard lock(sweepMutex_);
    {
        // Released before the sweep starts, because the sweep calls `path`, which takes this mutex
        // itself.
        std::lock_guard folderLock(mutex_);
        if (swept_ == root) return;
        swept_ = root;
    }
    removeStaleTemporaryFiles();
}

// Tries XDG_DATA_HOME, HOME, the password database and at last the current directory. The first is
// used as the data root directly; the others get .local/share added.
fs::path DataFolder::defaultPath() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // Relative values are invalid and ignored.
    if (xdg != nullptr && xdg[0] == '/') return fs::path(xdg) / "bowballoon";
    const char* home = std::getenv("HOME");
    std::string homeDir = (home != nullptr && home[0] == '/') ? home : "";
    if (homeDir.empty()) {
        if (const passwd* pw = ::getpwuid(::getuid()); pw != nullptr && pw->pw_dir != nullptr)
            homeDir = pw->pw_dir;
    }
    if (homeDir.empty()) {
        std::error_code ec;
        homeDir = fs::current_path(ec).string();
    }
    return fs::path(homeDir) / ".local" / "share" / "bowballoon";
}

// An empty path brings back the default, worked out at the next `path` call. A path that cannot be
// made absolute leaves the old folder in use. The folder is not created here but by the first
// write.
void DataFolder::set(const fs::path& folder) {
    std::optional<fs::path> next;
    if (!folder.empty()) {
        std::error_code ec;
        fs::path absolute = fs::absolute(folder, ec);
        if (ec) {
            log_.error("DataFolder: cannot use \"" + shown(folder.string()) +
                       "\": " + ec.message());
            return;
        }
        next = absolute.lexically_normal();
        // "dir/" normalises with an empty last part; keep paths comparable.
        if (next->filename().empty()) next = next->parent_path();
    }
    std::lock_guard lock(mutex_);
    folder_ = std::move(next);
    // Makes the next `resolve` sweep the new folder.
    swept_.reset();
}

// Returns a copy made under the lock, so a later `set` does not change the path a caller is
// working with.
fs::path DataFolder::path() {
    std::lock_guard lock(mutex_);
    if (!folder_) folder_ = defaultPath().lexically_normal();
    return *folder_;
}

std::optional<fs::path> DataFolder::resolve(const std::string& name) {
    auto refuse = [&](const char* why) -> std::optional<fs::path> {
        log_.error("DataFolder: refused file name \"" + shown(name) + "\" (" + why + ")");
        return std::nullopt;
    };
    if (name.empty()) return refuse("empty");
    if (name.find('\0') != std::string::npos) return refuse("contains a NUL");
    // Looks at the raw text, before normalising could fold a ".." away; a harmless "a..b" is
    // refused as well.
    if (name.find("..") != std::string::npos) return refuse("contains \"..\"");

    const fs::path root = path();
    sweepOnce(root);
    fs::path given(name);
    // Works on the path text alone, so the file need not exist yet. An absolute name is accepted
    // if it lies below the root.
    fs::path candidate = (given.is_absolute() ? given : root / given).lexically_normal();
    // A name such as "slot/" normalises with an empty last part and stops here.
    if (candidate.filename().empty()) return refuse("not a file name");
    fs::path rel = candidate.lexically_relative(root);
    // `rel` is "." for the folder itself and starts with ".." outside it: /data/other seen from
    // /data/game is ../other.
    if (rel.empty() || rel == "." || *rel.begin() == "..") return refuse("outside the data folder");
    return candidate;
}

bool DataFolder::writeAtomic(const std::string& name, std::string_view contents) {
    auto target = resolve(name);
    if (!target) return false;
    const fs::path folder = target->parent_path();

    if (std::string why; !makeFolders(folder, syncWrites_, why)) {
        log_.error("DataFolder: cannot create \"" + shown(folder.string()) + "\": " + why);
        return false;
    } else if (!why.empty()) {
        log_.warning("DataFolder: created \"" + shown(folder.string()) + "\" but " + why);
    }

    // The temporary file sits next to the target so that the rename never crosses file systems.
    std::string temp = (folder / ("." + target->filename().string() + ".tmp-XXXXXX")).string();
    // mkostemp writes the chosen characters into its argument, so it needs a writable, terminated
    // buffer; `temp` takes the real name back from it below.
    std::vector<char> buffer(temp.begin(), temp.end());
    buffer.push_back('\0');
    int fd = ::mkostemp(buffer.data(), O_CLOEXEC);
    if (fd < 0) {
        log_.error("DataFolder: cannot create a temporary file for \"" + shown(name) +
                   "\": " + errnoText(errno));
        return false;
    }
    temp.assign(buffer.data());

    // The error number is passed in because the unlink here, like a close before it, may change
    // errno.
    auto fail = [&](const char* step, int err) {
        ::unlink(temp.c_str());
        log_.error("DataFolder: writing \"" + shown(name) + "\" failed at " + step + ": " +
                   errnoText(err));
        return false;
    };
    if (!writeAll(fd, contents)) {
        int err = errno;
        ::close(fd);
        return fail("write", err);
    }
    // The data must reach the disk before the rename does, or a power cut could leave the target's
    // name on a file with missing contents.
    if (syncWrites_ && ::fsync(fd) != 0) {
        int err = errno;
        ::close(fd);
        return fail("fsync", err);
    }
    // Some file systems report a failed write only at close, so the target is not replaced until
    // close succeeds.
    if (::close(fd) != 0) return fail("close", errno);
    if (::rename(temp.c_str(), target->c_str()) != 0) return fail("rename", errno);
    // The new contents are already in place by now, so a failed folder sync is a warning, not a
    // failed write.
    if (!syncFolder(folder, syncWrites_))
        log_.warning("DataFolder: could not sync the folder after writing \"" + shown(name) + "\"");
    return true;
}

DataFolder::ReadStatus DataFolder::readChecked(const std::string& name, std::string& out,
                                               std::size_t maxBytes) {
    // Cleared first and filled only at the very end, so a caller never sees half a file in `out`.
    out.clear();
    auto target = resolve(name);
    if (!target) return ReadStatus::Refused;
    // Non-blocking so that a FIFO in place of the file cannot hang the game; regular files
    // ignore the flag.
    int fd = ::open(target->c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        // ENOTDIR: part of the path is a plain file, so the file cannot be there either.
        if (errno == ENOENT || errno == ENOTDIR) return ReadStatus::Missing;
        log_.error("DataFolder: cannot open \"" + shown(name) + "\": " + errnoText(errno));
        return ReadStatus::Failed;
    }
    struct stat info {};
    // Asks the open descriptor, not the path, so the file checked is the file read. A FIFO or
    // folder that could be opened is turned away here.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        log_.error("DataFolder: \"" + shown(name) + "\" is not a readable file");
        return ReadStatus::Failed;
    }
    if (static_cast<std::size_t>(info.st_size) > maxBytes) {
        ::close(fd);
        // Not logged here; `read` writes its own line for this result.
        return ReadStatus::TooLarge;
    }
    std::string data;
    char chunk[8192];
    for (;;) {
        ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR) continue;
            int err = errno;
            ::close(fd);
            log_.error("DataFolder: reading \"" + shown(name) + "\" failed: " + errnoText(err));
            return ReadStatus::Failed;
        }
        if (n == 0) break;
        data.append(chunk, static_cast<std::size_t>(n));
        // The file may have grown since fstat.
        if (data.size() > maxBytes) {
            ::close(fd);
            return ReadStatus::TooLarge;
        }
    }
    ::close(fd);
    out = std::move(data);
    return ReadStatus::Ok;
}

std::optional<std::string> DataFolder::read(const std::string& name) {
    std::string data;
    switch (readChecked(name, data)) {
        case ReadStatus::Ok:
            return data;
        case ReadStatus::TooLarge:
            log_.error("DataFolder: \"" + shown(name) + "\" is too large to read");
            return std::nullopt;
        // Refused and Failed have been logged by now, and Missing is an ordinary answer that needs
        // no log line.
        default:
            return std::nullopt;
    }
}

bool DataFolder::exists(const std::string& name) {
    auto target = resolve(name);
    if (!target) return false;
    std::error_code ec;
    return fs::is_regular_file(*target, ec);
}

std::optional<fs::file_time_type> DataFolder::lastWriteTime(const std::string& name) {
    auto target = resolve(name);
    if (!target) return std::nullopt;
    std::error_code ec;
    auto time = fs::last_write_time(*target, ec);
    if (ec) return std::nullopt;
    return time;
}

bool DataFolder::moveAside(const std::string& from, const std::string& to) {
    auto source = resolve(from);
    auto target = resolve(to);
    if (!source || !target) return false;
    // rename replaces a file that already has the new name, which is why `keepAside` asks for a
    // free name first.
    if (::rename(source->c_str(), target->c_str()) != 0) {
        log_.error("DataFolder: cannot rename \"" + shown(from) + "\" to \"" + shown(to) +
                   "\": " + errnoText(errno));
        return false;
    }
    syncFolder(target->parent_path(), syncWrites_);
    return true;
}

// The first free "<name>.corrupt", "<name>-2.corrupt", ...; the last one once all are taken.
std::string DataFolder::nextAsideName(const std::string& name) {
    std::string candidate;
    for (int i = 1; i <= kMaxAsideCopies; ++i) {
        candidate = name + (i == 1 ? "" : "-" + std::to_string(i)) + ".corrupt";
        auto path = resolve(candidate);
        struct stat info {};
        // lstat counts a dangling link as taken, where stat would report it absent. Only ENOENT
        // means free; after any other error the next number is tried.
        if (path && ::lstat(path->c_str(), &info) != 0 && errno == ENOENT) return candidate;
    }
    // With all names taken, the newest copy replaces the one under the last name.
    return candidate;
}

std::optional<std::string> DataFolder::keepAside(const std::string& name) {
    // Checked before the suffix is added: an empty name would otherwise become ".corrupt" and be
    // accepted.
    if (!resolve(name)) return std::nullopt;
    std::string aside = nextAsideName(name);
    if (!moveAside(name, aside)) return std::nullopt;
    return aside;
}

std::optional<std::string> DataFolder::copyAside(const std::string& name,
                                                 std::string_view contents) {
    // Unlike `keepAside`, this leaves the original where it is and stores the contents it is
    // given.
    if (!resolve(name)) return std::nullopt;
    std::string aside = nextAsideName(name);
    if (!writeAtomic(aside, contents)) return std::nullopt;
    return aside;
}

void DataFolder::setSyncWrites(bool sync) {
    syncWrites_ = sync;
}

int DataFolder::removeStaleTemporaryFiles() {
    const fs::path root = path();
    std::error_code ec;
    int removed = 0;
    // Links are not followed: only what is really inside the folder is touched.
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
        // Entries directly in the root have depth 0, so files are looked at down to depth 5 and
        // folders at that depth are not entered. This must come before the `continue` below, which
        // folders also take.
        if (it.depth() > 4) it.disable_recursion_pending();
        const std::string name = it->path().filename().string();
        if (!isTemporaryName(name) || !it->is_regular_file(ec)) continue;
        if (::unlink(it->path().c_str()) == 0) ++removed;
    }
    if (removed > 0) {
        syncFolder(root, syncWrites_);
        log_.warning("DataFolder: removed " + std::to_string(removed) +
                     " temporary file(s) left by an interrupted write");
    }
    return removed;
}

bool DataFolder::remove(const std::string& name) {
    auto target = resolve(name);
    if (!target) return false;
    if (::unlink(target->c_str()) != 0) {
        // A file that is already gone gives false without a log line.
        if (errno == ENOENT) return false;
        log_.error("DataFolder: cannot remove \"" + shown(name) + "\": " + errnoText(errno));
        return false;
    }
    syncFolder(target->parent_path(), syncWrites_);
    return true;
}

}  // namespace engine
