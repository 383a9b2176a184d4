/*
 * Forwards the call to the rank list's slot, testing it first because calling an empty
 * std::function throws.
 */
#include "game/menus/menu_popups.hpp"

#include "engine/core/debug_log.hpp"

namespace game {

bool MenuPopups::ShowRankList(int levels) {
    if (!showRankList) {
        engine::DebugLog::log("the rank list is not available");
        return false;
    }
    showRankList(levels);
    return true;
}

}  // namespace game
