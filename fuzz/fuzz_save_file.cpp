// A save file: the bytes are the level file; values are read, one is written, and a new run must
// read the same values again.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/storage/save_file_store.hpp"
#include "fuzz_env.hpp"
#include "game/core/const.hpp"
#include "store_fixture.hpp"

namespace {
const std::string& file() {
    return game::Const::FILELEVEL;
}
// Default handed to loadInt, so getting it back is read as "no integer here". An entry that really
// stores this number looks absent too, which only makes the check in readAll weaker.
constexpr std::int32_t kNoInt = -1234567;

struct Seen {
    std::int32_t i;
    bool boolOrFalse;
    bool boolOrTrue;
    bool exists;
    bool operator==(const Seen&) const = default;
};

// Results come in the order of keys, so two calls with the same list can be compared position by
// position.
std::vector<Seen> readAll(engine::SaveFileStore& saves, const std::vector<std::string>& keys) {
    std::vector<Seen> out;
    for (const auto& k : keys) {
        Seen v{saves.loadInt(file(), k, kNoInt), saves.loadBool(file(), k, false),
               saves.loadBool(file(), k, true), saves.keyExists(file(), k)};
        // A stored boolean reads the same whatever the default.
        const bool found = v.i != kNoInt || v.boolOrFalse == v.boolOrTrue;
        // An absent key gives -1234567, false and true, which counts as not found. The reverse is
        // not required: an entry may exist and still be neither an integer nor a boolean.
        FuzzEnv::require(!found || v.exists, "\"" + k + "\" reads a value but keyExists is false");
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
    const nlohmann::json doc = StoreFixture::plant(storage->folder(), file(), bytes);
    std::vector<std::string> keys =
        StoreFixture::keys(doc, {game::Const::levelStarsKey(1), game::Const::KEY_HH});
    // The input may hold this key itself. Its value changes with the write below, so it must not
    // take part in the comparison of before and after.
    std::erase(keys, StoreFixture::kWritten);

    // Bytes that are not a JSON object, a bare list for instance, must look like no file at all,
    // though they are on disk.
    FuzzEnv::require(storage->saveFiles().fileExists(file()) == doc.is_object(),
                     "fileExists does not match what the file holds");
    const std::vector<Seen> before = readAll(storage->saveFiles(), keys);
    storage->saveFiles().saveInt(file(), StoreFixture::kWritten, 7);
    StoreFixture::checkRewritten(storage->folder(), file(), bytes, doc, 7);

    // The second read goes through a new storage, so it cannot be answered from what the first one
    // held in memory.
    storage = FuzzEnv::newStorage(log);
    FuzzEnv::require(readAll(storage->saveFiles(), keys) == before,
                     "values read differently after the file was rewritten");
    FuzzEnv::require(storage->saveFiles().loadInt(file(), StoreFixture::kWritten) == 7,
                     "the written value did not come back");
    return 0;
}
