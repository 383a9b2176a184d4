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
constexpr float kNoFloat = -1234.5f;
const std::string kNoString = "\x01no value";

struct Seen {
    std::int32_t i;
    float f;
    std::string s;
    bool has;
    // Compares member by member, which is what lets two whole lists of readings be compared with
    // ==.
    bool operator==(const Seen&) const = default;
};

std::vector<Seen> readAll(engine::PlayerPrefs& prefs, const std::vector<std::string>& keys) {
    std::vector<Seen> out;
    for (const auto& k : keys) {
        // Each key is read as all three types, whatever the file holds for it, so conversions
        // between types are compared across the two runs as well.
        Seen v{prefs.getInt(k, kNoInt), prefs.getFloat(k, kNoFloat), prefs.getString(k, kNoString),
               prefs.hasKey(k)};
        // Works one way only: a value other than the default proves the key exists, while an
        // existing key may still read as all defaults.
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
    engine::DebugLog log;
    FuzzEnv::quiet(log);
    auto storage = FuzzEnv::newStorage(log);
    const std::string bytes = FuzzEnv::text(data, size);
    const nlohmann::json doc =
        StoreFixture::plant(storage->folder(), engine::PlayerPrefs::kFileName, bytes);
    std::vector<std::string> keys = StoreFixture::keys(
        doc, {game::Const::KEY_LEVEL_PASSED, game::Const::KEY_SOUND, game::Const::KEY_SFX,
              game::Const::KEY_SCENE_NEXT, game::Const::KEY_BUTTON_TRAN});
    // This key is overwritten with 7 below, so its readings before and after could differ rightly.
    std::erase(keys, StoreFixture::kWritten);

    // Has to be read before the write, to record what the planted file alone gives.
    const std::vector<Seen> before = readAll(storage->prefs(), keys);
    storage->prefs().setInt(StoreFixture::kWritten, 7);
    StoreFixture::checkRewritten(storage->folder(), engine::PlayerPrefs::kFileName, bytes, doc, 7);

    // The new stores are built before the assignment destroys the old ones, so they can only see
    // what has already reached the folder, not anything a destructor might write.
    storage = FuzzEnv::newStorage(log);
    FuzzEnv::require(readAll(storage->prefs(), keys) == before,
                     "values read differently after the file was rewritten");
    FuzzEnv::require(storage->prefs().getInt(StoreFixture::kWritten) == 7,
                     "the written value did not come back");
    return 0;
}
