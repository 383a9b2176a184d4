#pragma once
#include <cstddef>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/storage/data_folder.hpp"
#include "fuzz_env.hpp"

// The input bytes as one store file on disk, and the promises both stores make about it: an
// entry they do not change is written back as it was, and a file that is not a JSON object is
// kept aside byte for byte.
class StoreFixture {
  public:
    // The key the targets write; it replaces whatever the input had under that name.
    static inline const std::string kWritten = "fuzz.written";

    // Writes the bytes as `file`; returns the document a reader of the file should see
    // (discarded when it is not JSON).
    static nlohmann::json plant(const std::string& file, const std::string& bytes) {
        FuzzEnv::require(engine::DataFolder::writeAtomic(file, bytes), "cannot write " + file);
        return nlohmann::json::parse(bytes, nullptr, /*allow_exceptions=*/false);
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
    static void checkRewritten(const std::string& file, const std::string& bytes,
                               const nlohmann::json& doc, int value) {
        nlohmann::json expected = doc.is_object() ? doc : nlohmann::json::object();
        expected[kWritten] = {{"int", value}};
        const std::optional<std::string> now = engine::DataFolder::read(file);
        FuzzEnv::require(now.has_value(), file + " is gone after a write");
        const nlohmann::json written = nlohmann::json::parse(*now, nullptr, false);
        FuzzEnv::require(written == expected,
                         file + " does not hold what it should: " +
                             written.dump(-1, ' ', true, nlohmann::json::error_handler_t::replace));
        if (!doc.is_object()) {
            const std::optional<std::string> aside = engine::DataFolder::read(file + ".corrupt");
            FuzzEnv::require(aside && *aside == bytes,
                             "the corrupt " + file + " was not kept aside");
        }
    }

  private:
    static constexpr std::size_t kMaxKeys = 64;
};
