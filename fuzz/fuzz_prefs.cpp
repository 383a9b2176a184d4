// The preference file: the bytes are prefs.json; values are read, one is written, and a new run
// must read the same values again.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/storage/player_prefs.hpp"
#include "fuzz_env.hpp"
#include "game/core/const.hpp"
#include "store_fixture.hpp"

namespace {
// Defaults no sane file holds, so a value read back is told apart from "absent".
constexpr std::int32_t kNoInt = -1234567;
// Compared with exact equality, which works because an absent key gives this same constant back
// unchanged.
constexpr float kNoFloat = -1234.5f;
const std::string kNoString = "\x01no value";

// One key as all the getters see it. The same text in the file may suit one getter and not
// another, so the comparison across the rewrite covers every reading as well as the key's
// presence.
struct Seen {
    std::int32_t i;
    float f;
    std::string s;
    bool has;
    bool operator==(const Seen&) const = default;
};

std::vector<Seen> readAll(const std::vector<std::string>& keys) {
    std::vector<Seen> out;
    for (const auto& k : keys) {
        Seen v{engine::PlayerPrefs::getInt(k, kNoInt), engine::PlayerPrefs::getFloat(k, kNoFloat),
               engine::PlayerPrefs::getString(k, kNoString), engine::PlayerPrefs::hasKey(k)};
        // One getter that moves off its default is enough: an entry read as the integer 5 makes
        // this true, and hasKey must agree. The reverse is not demanded, so a key that exists but
        // leaves all three defaults still passes.
        const bool found = v.i != kNoInt || v.f != kNoFloat || v.s != kNoString;
        FuzzEnv::require(!found || v.has, "\"" + k + "\" reads a value but hasKey is false");
        out.push_back(v);
    }
    return out;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzEnv::init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzEnv::beginRun();
    const std::string bytes = FuzzEnv::text(data, size);
    const nlohmann::json doc = StoreFixture::plant(engine::PlayerPrefs::kFileName, bytes);
    std::vector<std::string> keys = StoreFixture::keys(
        doc, {game::Const::KEY_LEVEL_PASSED, game::Const::KEY_SOUND, game::Const::KEY_SFX,
              game::Const::KEY_SCENE_NEXT, game::Const::KEY_BUTTON_TRAN});
    // setInt changes this key below, so an input that already held it would make the two readings
    // differ for a good reason. std::erase takes out every copy in the list.
    std::erase(keys, StoreFixture::kWritten);

    const std::vector<Seen> before = readAll(keys);
    engine::PlayerPrefs::setInt(StoreFixture::kWritten, 7);
    StoreFixture::checkRewritten(engine::PlayerPrefs::kFileName, bytes, doc, 7);

    // Comes after the check of the file on disk and before the second reading, which stands for
    // the new run.
    engine::PlayerPrefs::reset();
    FuzzEnv::require(readAll(keys) == before,
                     "values read differently after the file was rewritten");
    FuzzEnv::require(engine::PlayerPrefs::getInt(StoreFixture::kWritten) == 7,
                     "the written value did not come back");
    return 0;
}
