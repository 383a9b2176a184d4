#pragma once
#include <climits>
#include <optional>
#include <string>

namespace engine {
class DebugLog;
}

namespace game {

// A number read back from the data folder feeds sums and indexes: one outside the range the game
// ever writes (a hand-edited or damaged file) is read as absent, with a line on the given log,
// exactly as a damaged value is, so it can never mint stars or hints.
class StoredNumber {
  public:
    static constexpr int kMaxStars = 3;

    // `value` when it lies within lo..hi; nothing otherwise, and the damage is logged.
    static std::optional<int> checked(engine::DebugLog& log, int value, int lo, int hi,
                                      const std::string& what);
    // `value` as read; `fallback` (the default for an absent key) when it lies outside lo..hi.
    static int inRange(engine::DebugLog& log, int value, int lo, int hi, int fallback,
                       const std::string& what) {
        return checked(log, value, lo, hi, what).value_or(fallback);
    }
    // The best of level n as its save file holds it; nothing when outside 0 to 3 stars.
    static std::optional<int> levelBest(engine::DebugLog& log, int value, int level) {
        return checked(log, value, 0, kMaxStars, "best of level " + std::to_string(level));
    }
    // The best of a level: 0 to 3 stars.
    static int levelStars(engine::DebugLog& log, int value, const std::string& what) {
        return inRange(log, value, 0, kMaxStars, 0, what);
    }
    // A count or a balance: never below 0.
    static int count(engine::DebugLog& log, int value, int fallback, const std::string& what) {
        return inRange(log, value, 0, INT_MAX, fallback, what);
    }
};

}  // namespace game
