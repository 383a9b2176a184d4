/*
 * Calls the popup slots held in the game state; the result is false only for an empty rate slot,
 * while showApps reports true either way.
 */
#include "game/level/level_popups.hpp"

#include "engine/core/debug_log.hpp"
#include "game/promo/dialog_apps.hpp"

namespace game {

bool LevelPopups::ShowDialogRating2(std::shared_ptr<DialogConfirmListener> listener) {
    if (!showDialogRating2) {
        engine::DebugLog::log("the rate popup is not available");
        return false;
    }
    showDialogRating2(std::move(listener));
    return true;
}

bool LevelPopups::showApps() {
    if (showDialogApps)
        showDialogApps();
    else
        DialogApps::show();
    return true;
}

}  // namespace game
