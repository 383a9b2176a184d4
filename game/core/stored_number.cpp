/*
 * Tests a stored number against inclusive bounds, so with 0 to 3 a 3 passes and a 4 is logged as
 * an error and dropped.
 */
#include "game/core/stored_number.hpp"

#include "engine/core/debug_log.hpp"

namespace game {

std::optional<int> StoredNumber::checked(engine::DebugLog& log, int value, int lo, int hi,
                                         const std::string& what) {
    if (value >= lo && value <= hi) return value;
    log.error("the stored " + what + " is " + std::to_string(value) + ", outside " +
              std::to_string(lo) + " to " + std::to_string(hi) + "; it is read as absent");
    return std::nullopt;
}

}  // namespace game
