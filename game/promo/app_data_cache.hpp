#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "game/promo/app_data.hpp"

namespace game {

// The byte layout of the promotion list's cache file. Everything is bounded and checked on
// reading, so a damaged or hostile file is recognised and never trusted:
//   "BBPL", version (u32), day (i32, 1..31), entry count (u32, at most kMaxEntries), then per
//   entry: id (i32), priority (i32), name, package, icon, each a u32 length (within its cap)
//   and that many bytes; nothing after the last entry. Integers are little-endian.
class AppDataCache {
  public:
    static constexpr std::uint32_t kVersion = 1;
    static constexpr std::size_t kMaxEntries = 1000;
    static constexpr std::size_t kMaxName = 256;
    static constexpr std::size_t kMaxPackage = 255;
    static constexpr std::size_t kMaxIcon = 2048;
    static constexpr std::size_t kMaxFileBytes =
        16 + kMaxEntries * (8 + 12 + kMaxName + kMaxPackage + kMaxIcon);

    static std::string encode(const AppData& data);
    // The record, or nothing with `why` saying what is wrong.
    static std::optional<AppData> decode(const std::string& bytes, std::string* why = nullptr);
};

}  // namespace game
