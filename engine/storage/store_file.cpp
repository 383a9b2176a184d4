/*
 * Keeps a JSON document of typed values in memory and writes it back whole when a setter changes
 * it. Getters and setters go through ensureLoaded(), which loads on first use and again when the
 * data folder's path changes. The load decides what may happen later: blocked_ stops writing,
 * readFailed_ says that earlier values are unknown, and present_ records a file on disk. Setters
 * end in flush(), which builds the text, writes it and clears dirty_. A caller writing several
 * files as one step uses snapshot(), stage(), pendingText() and markWritten() instead, with
 * restore() to go back.
 */
#include "engine/storage/store_file.hpp"

#include <charconv>
#include <cmath>
#include <limits>
#include <set>
#include <utility>

#include "engine/core/debug_log.hpp"
#include "engine/storage/data_folder.hpp"

namespace engine {
using nlohmann::json;

namespace {
bool validEntry(const json& entry) {
    if (!entry.is_object() || entry.size() != 1) return false;
    const auto first = entry.begin();
    const std::string& type = first.key();
    const json& value = first.value();
    if (type == "int") {
        // The parser stores non-negative integers as unsigned, so they are compared as such:
        // 3000000000 is above 2147483647 and is rejected. Negative numbers and values set in
        // memory as signed take the branch below.
        if (value.is_number_unsigned())
            return value.get<std::uint64_t>() <=
                   static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max());
        if (!value.is_number_integer()) return false;
        auto v = value.get<std::int64_t>();
        return v >= std::numeric_limits<std::int32_t>::min() &&
               v <= std::numeric_limits<std::int32_t>::max();
    }
    if (type == "float") {
        if (!value.is_number()) return false;
        // Anything that rounds to a finite float; the shortest text of FLT_MAX is just above it.
        const double limit =
            static_cast<double>(std::numeric_limits<float>::max()) + std::ldexp(1.0, 103);
        // The limit is 2^128 - 2^103, halfway between FLT_MAX and 2^128. The comparison is strict
        // because the halfway value itself would round to infinity.
        double v = value.get<double>();
        return std::isfinite(v) && std::fabs(v) < limit;
    }
    if (type == "string") return value.is_string();
    if (type == "bool") return value.is_boolean();
    return false;
}

// The shortest decimal text that reads back as the same float, so the file shows 0.2, not
// 0.20000000298023224.
double asShortestDouble(float value) {
    char text[64];
    const auto written = std::to_chars(text, text + sizeof text, value);
    double shortest = value;
    std::from_chars(text, written.ptr, shortest);  // not strtod: that one follows the locale
    return shortest;
}
}  // namespace

StoreFile::StoreFile(DataFolder& folder, std::string fileName)
    : folder_(&folder), fileName_(std::move(fileName)) {}

bool StoreFile::isValidEntry(const json& entry) {
    return validEntry(entry);
}

void StoreFile::ensureLoaded() {
    // The folder may have been switched (tests, --data-dir); follow it rather than carry one
    // folder's values into another.
    if (loaded_ && loadedFrom_ == folder_->path()) return;
    // load() replaces doc_, so changes still pending for the old folder are lost here; the log is
    // their only trace.
    if (loaded_ && dirty_)
        folder_->log().warning("StoreFile: unsaved changes to \"" + fileName_ +
                               "\" dropped: the data folder changed");
    load();
}

void StoreFile::load() {
    // Set before reading, so a missing or unreadable file also counts as loaded and is not read
    // again on each access.
    loaded_ = true;
    loadedFrom_ = folder_->path();
    doc_ = json::object();
    present_ = dirty_ = blocked_ = readFailed_ = false;

    std::string text;
    const auto status = folder_->readChecked(fileName_, text, kMaxFileBytes);
    switch (status) {
        // No file is a normal first run: the document is empty, nothing is blocked, and the first
        // change creates the file.
        case DataFolder::ReadStatus::Missing:
            return;
        case DataFolder::ReadStatus::Refused:
        case DataFolder::ReadStatus::Failed:
            blocked_ = readFailed_ = true;
            folder_->log().error("StoreFile: \"" + fileName_ +
                                 "\" could not be read; its values read as absent and changes are "
                                 "kept in memory only");
            return;
        case DataFolder::ReadStatus::TooLarge:
        case DataFolder::ReadStatus::Ok:
            break;
    }

    // Entries nested too deep are skipped while parsing (the parser itself does not recurse),
    // and dropped whole afterwards: the writer recurses, and a cut-down entry would be a lie.
    std::set<std::string> dropped;
    std::string currentKey;
    json::parser_callback_t bound = [&](int depth, json::parse_event_t event, json& parsed) {
        // The document itself starts at depth 0, so keys at depth 1 are entry names. A container
        // opening at depth 17 or more is refused, and the entry it sits in is marked for dropping.
        if (event == json::parse_event_t::key && depth == 1) {
            currentKey = parsed.get<std::string>();
        } else if ((event == json::parse_event_t::object_start ||
                    event == json::parse_event_t::array_start) &&
                   depth > kMaxDepth) {
            dropped.insert(currentKey);
            return false;
        }
        return true;
    };
    // A discarded value is also what a failed parse returns, so an oversized file takes the
    // corrupt-file path below without being parsed.
    json parsed = status == DataFolder::ReadStatus::TooLarge
                      ? json(json::value_t::discarded)
                      : json::parse(text, bound, /*allow_exceptions=*/false);
    // Stays true even when the file is moved aside: writing is then allowed, but readCleanly()
    // still reports that the earlier values are unknown.
    readFailed_ = !parsed.is_object();
    if (!parsed.is_object()) {
        if (auto aside = folder_->keepAside(fileName_)) {
            folder_->log().error(
                "StoreFile: \"" + fileName_ + "\" is " +
                (status == DataFolder::ReadStatus::TooLarge ? "too large" : "corrupt") +
                "; kept aside as \"" + *aside + "\" and read as empty");
        } else {
            // The broken file is still in place, and a write would replace the only copy of it.
            blocked_ = true;
            folder_->log().error("StoreFile: \"" + fileName_ +
                                 "\" is corrupt and could not be moved aside; changes are kept in "
                                 "memory only");
        }
        return;
    }
    for (const auto& [key, entry] : parsed.items()) {
        if (dropped.count(key)) continue;
        // Valid entries are not measured, so a long string stays. Only entries of another shape
        // are dropped for size; smaller ones stay in doc_ and are written back.
        if (validEntry(entry)) continue;
        if (entry.dump(-1, ' ', false, json::error_handler_t::replace).size() > kMaxEntryBytes)
            dropped.insert(key);
        else
            folder_->log().warning("StoreFile: \"" + fileName_ + "\": the value of \"" + key +
                                   "\" is not a valid typed value; read as absent");
    }
    if (!dropped.empty()) {
        // The original is kept for a person to look at before anything is written over it.
        auto aside = folder_->copyAside(fileName_, text);
        if (!aside) {
            // The remaining entries can still be read; only writing stops, since it would lose the
            // dropped ones for good.
            blocked_ = readFailed_ = true;
            folder_->log().error(
                "StoreFile: \"" + fileName_ +
                "\" holds entries too large or too deeply nested to keep, and could "
                "not be copied aside; changes are kept in memory only");
        } else {
            folder_->log().error(
                "StoreFile: \"" + fileName_ + "\": " + std::to_string(dropped.size()) +
                " unknown entries too large or too deeply nested were dropped; the "
                "file as it was is kept as \"" +
                *aside + "\"");
        }
        // Erased only after the loop over items(), because removing the current entry there would
        // invalidate its iterator.
        for (const std::string& key : dropped) parsed.erase(key);
    }
    doc_ = std::move(parsed);
    present_ = true;
}

bool StoreFile::readCleanly() {
    ensureLoaded();
    return !readFailed_;
}

void StoreFile::block(const std::string& why) {
    // Must come first: a load resets both flags, so blocking an unloaded file would be undone by
    // its first use.
    ensureLoaded();
    blocked_ = readFailed_ = true;
    folder_->log().error("StoreFile: \"" + fileName_ + "\" is not written in this run: " + why);
}

// Returns a pointer into doc_, good only until the document is changed or reloaded. A valid entry
// has one member, so asking {"int": 5} for "float" finds nothing and gives null.
const json* StoreFile::typed(const std::string& key, const char* type) {
    ensureLoaded();
    auto it = doc_.find(key);
    if (it == doc_.end() || !validEntry(*it)) return nullptr;
    auto value = it->find(type);
    return value == it->end() ? nullptr : &*value;
}

std::optional<std::int32_t> StoreFile::getInt(const std::string& key) {
    const json* v = typed(key, "int");
    if (v == nullptr) return std::nullopt;
    // Either form already lies within 32 bits, as typed() checked the entry, so the cast loses
    // nothing.
    return v->is_number_unsigned() ? static_cast<std::int32_t>(v->get<std::uint64_t>())
                                   : static_cast<std::int32_t>(v->get<std::int64_t>());
}

std::optional<float> StoreFile::getFloat(const std::string& key) {
    const json* v = typed(key, "float");
    if (v == nullptr) return std::nullopt;
    return static_cast<float>(v->get<double>());
}

std::optional<std::string> StoreFile::getString(const std::string& key) {
    const json* v = typed(key, "string");
    if (v == nullptr) return std::nullopt;
    return v->get<std::string>();
}

std::optional<bool> StoreFile::getBool(const std::string& key) {
    const json* v = typed(key, "bool");
    if (v == nullptr) return std::nullopt;
    return v->get<bool>();
}

bool StoreFile::has(const std::string& key) {
    ensureLoaded();
    auto it = doc_.find(key);
    return it != doc_.end() && validEntry(*it);
}

void StoreFile::put(const std::string& key, const char* type, json value) {
    ensureLoaded();
    json entry = json::object({{type, std::move(value)}});
    auto it = doc_.find(key);
    // An equal value is skipped only when nothing is pending; after a failed write, setting the
    // same value again retries it. Numbers compare by value, so a 5 read from the file equals a 5
    // set here.
    if (it != doc_.end() && *it == entry && !dirty_) return;
    doc_[key] = std::move(entry);
    dirty_ = true;
    flush();
}

// Like put() but without the flush, so dirty_ stays set until the caller writes the text and calls
// markWritten().
void StoreFile::stage(const std::string& key, const char* type, json value) {
    ensureLoaded();
    json entry = json::object({{type, std::move(value)}});
    auto it = doc_.find(key);
    if (it != doc_.end() && *it == entry) return;
    doc_[key] = std::move(entry);
    dirty_ = true;
}

StoreFile::Snapshot StoreFile::snapshot() {
    ensureLoaded();
    return {doc_, dirty_};
}

// Brings back only the values and the pending flag. The folder, blocked and present states stay as
// they are, so the snapshot must come from the same load.
void StoreFile::restore(Snapshot s) {
    doc_ = std::move(s.doc);
    dirty_ = s.dirty;
}

// Builds the text whether or not anything is pending. An empty document gives {} and a newline;
// otherwise each entry has its own line, indented by two spaces.
std::optional<std::string> StoreFile::pendingText() {
    ensureLoaded();
    if (blocked_) {
        folder_->log().error("StoreFile: \"" + fileName_ +
                             "\" not written: the stored file could not be read");
        return std::nullopt;
    }
    // One entry a line, each on one line: readable, and its size grows with the data, not with
    // its depth (an indented deep entry would grow with the square of it).
    std::string text = "{";
    bool first = true;
    for (const auto& [key, entry] : doc_.items()) {
        text += first ? "\n  " : ",\n  ";
        first = false;
        // Text that is not valid UTF-8 is written with replacement characters rather than failing.
        text += json(key).dump(-1, ' ', false, json::error_handler_t::replace);
        text += ": ";
        text += entry.dump(-1, ' ', false, json::error_handler_t::replace);
    }
    text += first ? "}\n" : "\n}\n";
    // The same limit applies on reading: a larger file would be set aside at the next load and its
    // values lost to the game.
    if (text.size() > kMaxFileBytes) {
        folder_->log().error("StoreFile: \"" + fileName_ +
                             "\" not written: it would be too large to "
                             "read back");
        return std::nullopt;
    }
    return text;
}

void StoreFile::markWritten() {
    dirty_ = false;
    present_ = true;
}

void StoreFile::setInt(const std::string& key, std::int32_t value) {
    put(key, "int", value);
}

void StoreFile::setFloat(const std::string& key, float value) {
    // JSON has no NaN or infinity, so the call is refused and any value already under the key
    // stays.
    if (!std::isfinite(value)) {
        folder_->log().error("StoreFile: \"" + key + "\" not stored: not a finite number");
        return;
    }
    put(key, "float", asShortestDouble(value));
}

void StoreFile::setString(const std::string& key, const std::string& value) {
    put(key, "string", value);
}

void StoreFile::setBool(const std::string& key, bool value) {
    put(key, "bool", value);
}

// Works on the raw entry, so it also removes one that has() reports as absent. An unknown key
// causes no write.
void StoreFile::erase(const std::string& key) {
    ensureLoaded();
    if (doc_.erase(key) == 0) return;
    dirty_ = true;
    flush();
}

void StoreFile::clear() {
    ensureLoaded();
    // An empty document whose file is on disk is still rewritten. The file is emptied, not
    // deleted, so exists() stays true.
    if (doc_.empty() && !present_) return;
    doc_ = json::object();
    dirty_ = true;
    flush();
}

bool StoreFile::exists() {
    ensureLoaded();
    return present_;
}

bool StoreFile::flush() {
    // A file that was never used is not loaded just to be flushed.
    if (!loaded_ || !dirty_) return true;
    // Pending changes belong to the old folder. ensureLoaded() drops them with a warning and loads
    // the new folder's file, which leaves nothing to write.
    if (loadedFrom_ != folder_->path()) {
        ensureLoaded();
        return true;
    }
    const std::optional<std::string> text = pendingText();
    if (!text) return false;
    // dirty_ stays set on failure, which is what lets a later flush() or setter try again.
    if (!folder_->writeAtomic(fileName_, *text)) {
        folder_->log().error("StoreFile: \"" + fileName_ + "\" not written; will retry");
        return false;
    }
    markWritten();
    return true;
}

}  // namespace engine
