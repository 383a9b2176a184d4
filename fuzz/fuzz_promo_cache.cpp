// The promotion list's cache file: whatever the bytes, decoding never trusts a length it has not
// checked, and a file that decodes is exactly what encoding its record gives back.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_env.hpp"
#include "game/promo/app_data_cache.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzEnv::init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::string why;
    auto record = game::AppDataCache::decode(bytes, &why);
    if (!record) {
        FuzzEnv::require(!why.empty(), "a refused cache says why");
        return 0;
    }
    FuzzEnv::require(record->id >= 1 && record->id <= 31, "the day of the month is 1 to 31");
    FuzzEnv::require(record->listApp.size() <= game::AppDataCache::kMaxEntries, "entry cap");
    FuzzEnv::require(game::AppDataCache::encode(*record) == bytes, "the cache round-trips");
    return 0;
}
