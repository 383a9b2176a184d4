#include "game/level/level_popups.hpp"

#include "game/popups/dialog_rate.hpp"
#include "game/promo/dialog_apps.hpp"

namespace game {

bool LevelPopups::ShowDialogRating2(std::shared_ptr<DialogConfirmListener> listener) {
    if (showDialogRating2)
        showDialogRating2(std::move(listener));
    else
        DialogRate::ShowDialogRating2(std::move(listener));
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
