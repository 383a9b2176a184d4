/*
 * Exposes one operation that asks for the rank list with -1 and ignores whether it opened.
 */
#include "game/menus/ranking.hpp"

#include "engine/scene/component_registry.hpp"
#include "game/menus/menu_popups.hpp"

namespace game {

ENGINE_COMPONENT(Ranking) {
    type.op("onShowRanking", &Ranking::onShowRanking);
}

void Ranking::onShowRanking() {
    MenuPopups::ShowRankList(*world(), -1);
}

}  // namespace game
