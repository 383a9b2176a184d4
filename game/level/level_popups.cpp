/*
 * Opens the popups at a level's end, through the world's replacement function if one is set and
 * the real dialog otherwise.
 */
#include "game/level/level_popups.hpp"

#include "game/popups/dialog_rate.hpp"
#include "game/promo/dialog_apps.hpp"

namespace game {

bool LevelPopups::ShowDialogRating2(engine::World& world,
                                    std::shared_ptr<DialogConfirmListener> listener) {
    if (showDialogRating2(world))
        showDialogRating2(world)(std::move(listener));
    else
        DialogRate::ShowDialogRating2(world, std::move(listener));
    // The result is always true, which makes MainScript::nextLevel() stop and leave loading to the
    // popup.
    return true;
}

bool LevelPopups::showApps(engine::World& world) {
    if (showDialogApps(world))
        showDialogApps(world)();
    else
        DialogApps::show(world);
    return true;
}

}  // namespace game
