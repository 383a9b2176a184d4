/*
 * Opens the rank list through the function held in the world's slot; when that slot is empty it
 * logs and returns false.
 */
#include "game/menus/menu_popups.hpp"

#include "engine/core/debug_log.hpp"
#include "engine/scene/world.hpp"

namespace game {

bool MenuPopups::ShowRankList(engine::World& world, int levels) {
    const RankFn& showRankList = MenuPopups::showRankList(world);
    if (!showRankList) {
        world.log().log("the rank list is not available");
        return false;
    }
    showRankList(world, levels);
    return true;
}

}  // namespace game
