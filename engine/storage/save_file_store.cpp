/*
 * Routes keyed values to one cached StoreFile per name and makes changes to several files a single
 * step by way of a journal. Public calls that take a file name pass through fileFor(), which
 * checks the name and recovers a leftover journal before that file is used. Writes that form a
 * step are staged in memory, then commit() turns them into texts, stores the journal and replays
 * it onto the files. Names whose replay failed stay in pending_, and later saves and flush() put
 * them into their group again until a replay succeeds.
 */
#include "engine/storage/save_file_store.hpp"

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>

#include "engine/core/debug_log.hpp"
#include "engine/storage/data_folder.hpp"
#include "engine/storage/player_prefs.hpp"
#include "engine/storage/store_file.hpp"

namespace engine {
namespace {
// Counted in bytes and inclusive: a name of 128 passes, one of 129 is refused.
constexpr std::size_t kMaxNameLength = 128;
}  // namespace

SaveFileStore::SaveFileStore(DataFolder& folder) : folder_(folder) {}

DebugLog& SaveFileStore::log() const {
    return folder_.log();
}
SaveFileStore::~SaveFileStore() = default;

// Checks neither the name nor the journal, so recoverJournal() can call it without recursing
// through fileFor(). Map nodes do not move, so the StoreFile pointers gathered in a group stay
// valid while further files are opened.
StoreFile& SaveFileStore::openFile(const std::string& name) {
    auto it = files_.find(name);
    if (it == files_.end()) it = files_.emplace(name, StoreFile(folder_, name)).first;
    return it->second;
}

// Null when the name is refused (logged).
StoreFile* SaveFileStore::fileFor(const std::string& name) {
    if (!isValidFileName(name)) {
        std::string shown;
        // Control characters become '?' so that a name cannot break up the log line. The cast
        // matters where char is signed: byte 0xC3 would be -61 there and count as a control
        // character.
        for (char c : name) shown += (static_cast<unsigned char>(c) < 0x20) ? '?' : c;
        folder_.log().error("SaveFileStore: refused save file name \"" + shown + "\"");
        return nullptr;
    }
    // recovered_ starts empty, so the first use always looks for a journal, and a change of folder
    // does so again.
    if (recovered_ != folder_.path()) recoverJournal();
    StoreFile& f = openFile(name);
    if (unreadable_ && f.readCleanly()) f.block("the journal of an unfinished save cannot be read");
    return &f;
}

// Writes each file's text, then removes the journal. False when something is left to do.
bool SaveFileStore::applyJournal(const std::map<std::string, std::string>& texts) {
    bool ok = true;
    // The write stands before "&& ok" so that the remaining files are still tried after one fails.
    for (const auto& [name, text] : texts) ok = folder_.writeAtomic(name, text) && ok;
    // The journal goes only once all its files are written; until then it is the one complete copy
    // of the step.
    return ok && folder_.remove(kJournalName);
}

// A journal on disk is a step that a run did not finish: finish it before anything is read.
void SaveFileStore::recoverJournal() {
    // Set before the outcome is known: recovery is tried once per folder, not again on every call.
    recovered_ = folder_.path();
    pending_.clear();
    unreadable_ = false;
    std::string text;
    // The journal holds the texts of several files, so it is allowed more than the limit of one.
    const auto status = folder_.readChecked(kJournalName, text, StoreFile::kMaxFileBytes * 4);
    if (status == DataFolder::ReadStatus::Missing) return;
    if (status == DataFolder::ReadStatus::Failed || status == DataFolder::ReadStatus::Refused) {
        // Not damage: it may hold the newest progress, readable again by its owner later.
        unreadable_ = true;
        folder_.log().error(
            "SaveFileStore: the journal of an unfinished save cannot be read; it is left in "
            "place and no save file is written in this run");
        return;
    }
    // A journal over the limit becomes a discarded value, the same as parse() gives for malformed
    // text with exceptions off, so both fail the is_object() test below.
    const nlohmann::json doc = status == DataFolder::ReadStatus::Ok
                                   ? nlohmann::json::parse(text, nullptr, false)
                                   : nlohmann::json(nlohmann::json::value_t::discarded);
    std::map<std::string, std::string> texts;
    bool valid = doc.is_object() && doc.contains("files") && doc["files"].is_object();
    if (valid) {
        for (const auto& [name, content] : doc["files"].items()) {
            // One bad entry rejects the whole journal, since applying the rest would store half a
            // step.
            if (!isValidFileName(name) || !content.is_string())
                valid = false;
            else
                texts[name] = content.get<std::string>();
        }
    }
    if (!valid) {
        // Written atomically, so never half a journal: this is damage or a foreign file.
        auto aside = folder_.keepAside(kJournalName);
        folder_.log().error(std::string("SaveFileStore: the journal of an unfinished save is not "
                                        "readable; ") +
                            (aside ? "kept aside as \"" + *aside + "\"" : "left in place"));
        return;
    }
    // Replays every file, including those the earlier run had already replaced: if it stopped
    // after the first of two, writing the first again gives the same contents.
    if (applyJournal(texts)) {
        folder_.log().warning("SaveFileStore: finished a save that was cut short (" +
                              std::to_string(texts.size()) + " file(s))");
        return;
    }
    // The files on disk may be older than the journal: none of them may be written over now.
    for (const auto& [name, _] : texts)
        openFile(name).block("a save that was cut short could not be finished");
}

// Writes the staged files as one step. False when nothing was written (the caller undoes).
bool SaveFileStore::commit(const std::vector<StoreFile*>& group) {
    // All texts are collected before the first write, so a file that gives none stops the step
    // with the disk untouched.
    std::map<std::string, std::string> texts;
    for (StoreFile* f : group) {
        auto text = f->pendingText();
        if (!text) return false;
        texts[f->fileName()] = std::move(*text);
    }
    // Names enter pending_ only from steps of several files, and the callers put all of them in
    // the group. A single text therefore means pending_ is empty, and one atomic write is enough
    // without a journal.
    if (texts.size() == 1) {
        const auto& [name, text] = *texts.begin();
        if (!folder_.writeAtomic(name, text)) return false;
        group.front()->markWritten();
        return true;
    }
    nlohmann::json doc = {{"files", texts}};
    if (!folder_.writeAtomic(kJournalName,
                             doc.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace))) {
        folder_.log().error("SaveFileStore: the journal could not be written; nothing was saved");
        return false;
    }
    // From here on the step is stored: the files follow now or at the next start.
    for (StoreFile* f : group) f->markWritten();
    auto& pending = pending_;
    // A failure here still returns true: the journal holds the step, so the caller must not roll
    // it back.
    if (applyJournal(texts)) {
        for (const auto& [name, _] : texts) pending.erase(name);
    } else {
        folder_.log().error(
            "SaveFileStore: a save is kept in the journal and will be finished later");
        for (const auto& [name, _] : texts) pending.insert(name);
    }
    return true;
}

// The files of a step still in the journal, plus `name`.
std::vector<StoreFile*> SaveFileStore::groupWith(const std::string& name) {
    std::set<std::string> names = pending_;
    names.insert(name);
    std::vector<StoreFile*> group;
    for (const auto& n : names) group.push_back(&openFile(n));
    return group;
}

// Takes the direct route while pending_ is empty. Otherwise, if the journal held x = 1 for a file
// and x = 2 were written straight to it, the next recovery would bring back 1; so the value is
// staged and a new journal written that covers the pending files too. fileFor() must come before
// the test, as recovery clears pending_.
template <class T>
void SaveFileStore::saveOne(const std::string& file, const std::string& key, T value,
                            const char* type) {
    StoreFile* f = fileFor(file);
    if (!f) return;
    if (pending_.empty()) {
        if constexpr (std::is_same_v<T, bool>)
            f->setBool(key, value);
        else
            f->setInt(key, value);
        return;
    }
    f->stage(key, type, value);
    // A failed write stays pending in memory, as a single write's would.
    commit(groupWith(file));
}

bool SaveFileStore::saveAll(const std::vector<Change>& changes) {
    std::vector<StoreFile*> group;
    // A set, so a file named by several changes gets one snapshot: three changes to two files give
    // two, plus any pending files. All names are checked before anything is staged, so a refused
    // one returns with nothing to undo.
    std::set<std::string> names;
    for (const Change& c : changes) {
        StoreFile* f = fileFor(c.file);
        if (!f) return false;
        names.insert(c.file);
    }
    for (const auto& n : pending_) names.insert(n);
    std::vector<std::pair<StoreFile*, StoreFile::Snapshot>> before;
    for (const auto& n : names) {
        StoreFile& f = openFile(n);
        before.emplace_back(&f, f.snapshot());
        group.push_back(&f);
    }
    for (const Change& c : changes) {
        StoreFile& f = openFile(c.file);
        if (const bool* b = std::get_if<bool>(&c.value))
            f.stage(c.key, "bool", *b);
        else
            f.stage(c.key, "int", std::get<std::int32_t>(c.value));
    }
    if (commit(group)) return true;
    // Pending files get their earlier state back as well, because they were part of the failed
    // group.
    for (auto& [f, snap] : before) f->restore(std::move(snap));
    lostChanges_ = true;
    folder_.log().error("SaveFileStore: " + std::to_string(changes.size()) +
                        " change(s) not saved: a file of the step may not be written");
    return false;
}

bool SaveFileStore::readCleanly(const std::string& file) {
    StoreFile* f = fileFor(file);
    return f && f->readCleanly();
}

bool SaveFileStore::isValidFileName(const std::string& file) {
    // Refusing a leading dot also keeps callers away from the journal's own name and from "..".
    if (file.empty() || file.size() > kMaxNameLength || file.front() == '.') return false;
    for (char c : file) {
        bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                  c == '.' || c == '_' || c == '-';
        if (!ok) return false;
    }
    // Keep clear of the preference file and of the copies kept aside.
    return file != PlayerPrefs::kFileName && !file.ends_with(".corrupt");
}

void SaveFileStore::saveInt(const std::string& file, const std::string& key, std::int32_t value) {
    saveOne(file, key, value, "int");
}

std::int32_t SaveFileStore::loadInt(const std::string& file, const std::string& key,
                                    std::int32_t defaultValue) {
    StoreFile* f = fileFor(file);
    return f ? f->getInt(key).value_or(defaultValue) : defaultValue;
}

void SaveFileStore::saveBool(const std::string& file, const std::string& key, bool value) {
    saveOne(file, key, value, "bool");
}

bool SaveFileStore::loadBool(const std::string& file, const std::string& key, bool defaultValue) {
    StoreFile* f = fileFor(file);
    return f ? f->getBool(key).value_or(defaultValue) : defaultValue;
}

bool SaveFileStore::fileExists(const std::string& file) {
    StoreFile* f = fileFor(file);
    return f && f->exists();
}

bool SaveFileStore::keyExists(const std::string& file, const std::string& key) {
    StoreFile* f = fileFor(file);
    return f && f->has(key);
}

bool SaveFileStore::flush() {
    bool ok = true;
    if (!pending_.empty()) {
        std::vector<StoreFile*> group;
        for (const auto& n : pending_) group.push_back(&openFile(n));
        // commit() also succeeds when only the journal was stored, so pending_ is checked to see
        // whether the files themselves were written.
        ok = commit(group) && pending_.empty();
    }
    // Files still pending are skipped, as their contents have to go through the journal.
    for (auto& [name, file] : files_)
        if (!pending_.count(name)) ok = file.flush() && ok;
    return ok;
}

// lostChanges_ is never reset here, so a later successful save does not hide an earlier rollback.
bool SaveFileStore::everythingSaved() {
    return !lostChanges_ && !unreadable_;
}

}  // namespace engine
