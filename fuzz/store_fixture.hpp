#pragma once
#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/storage/data_folder.hpp"
#include "engine/storage/store_file.hpp"
#include "fuzz_env.hpp"

// The input bytes as one store file on disk, and the promises both stores make about it: an
// entry they do not change is written back as it was, and a file that is not a JSON object is
// kept aside byte for byte.
class StoreFixture {
  public:
    // The key the targets write; it replaces whatever the input had under that name.
    static inline const std::string kWritten = "fuzz.written";

    // Writes the bytes as `file`; returns the document a reader of the file should see
    // (discarded when it is not JSON): without the entries too deep or too large to keep.
    static nlohmann::json plant(engine::DataFolder& folder, const std::string& file,
                                const std::string& bytes) {
        FuzzEnv::require(folder.writeAtomic(file, bytes), "cannot write " + file);
        nlohmann::json doc = nlohmann::json::parse(bytes, nullptr, /*allow_exceptions=*/false);
        if (!doc.is_object()) return doc;
        std::vector<std::string> dropped;
        for (const auto& [key, entry] : doc.items()) {
            if (containerDepth(entry) > engine::StoreFile::kMaxDepth) {
                dropped.push_back(key);
                continue;
            }
            if (!engine::StoreFile::isValidEntry(entry) &&
                entry.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).size() >
                    engine::StoreFile::kMaxEntryBytes)
                dropped.push_back(key);
        }
        for (const auto& key : dropped) doc.erase(key);
        return doc;
    }

    // Levels of lists and objects, the value itself included; without recursion, since the
    // input may nest as deep as it is long.
    static int containerDepth(const nlohmann::json& value) {
        int deepest = 0;
        std::vector<std::pair<const nlohmann::json*, int>> todo{{&value, 1}};
        while (!todo.empty()) {
            auto [j, depth] = todo.back();
            todo.pop_back();
            if (!j->is_structured()) continue;
            deepest = std::max(deepest, depth);
            for (const auto& child : *j) todo.push_back({&child, depth + 1});
        }
        return deepest;
    }

    // The keys to read: the input's own (the first few dozen) and the given ones.
    static std::vector<std::string> keys(const nlohmann::json& doc,
                                         std::initializer_list<std::string> extra) {
        std::vector<std::string> out(extra);
        if (doc.is_object()) {
            std::size_t n = 0;
            for (auto it = doc.begin(); it != doc.end() && n < kMaxKeys; ++it, ++n)
                out.push_back(it.key());
        }
        return out;
    }

    // After the one write of {"int": value} under kWritten.
    static void checkRewritten(engine::DataFolder& folder, const std::string& file,
                               const std::string& bytes, const nlohmann::json& doc, int value) {
        nlohmann::json expected = doc.is_object() ? doc : nlohmann::json::object();
        expected[kWritten] = {{"int", value}};
        const std::optional<std::string> now = folder.read(file);
        FuzzEnv::require(now.has_value(), file + " is gone after a write");
        const nlohmann::json written = nlohmann::json::parse(*now, nullptr, false);
        FuzzEnv::require(written == expected,
                         file + " does not hold what it should: " +
                             written.dump(-1, ' ', true, nlohmann::json::error_handler_t::replace));
        if (!doc.is_object()) {
            const std::optional<std::string> aside = folder.read(file + ".corrupt");
            FuzzEnv::require(aside && *aside == bytes,
                             "the corrupt " + file + " was not kept aside");
        }
    }

  private:
    static constexpr std::size_t kMaxKeys = 64;
};
