/*
 * Fills one row of the rank list from a place number and a RankPlayer. DialogRankList::build calls
 * setup once on each fresh row; parts left unset in the template are skipped.
 */
#include "game/promo/dialog_rank_list_item.hpp"

#include "engine/scene/component_registry.hpp"
#include "engine/tween/tweens.hpp"

namespace game {

ENGINE_COMPONENT(DialogRankList_Item) {
    type.field("numberTxt", &DialogRankList_Item::numberTxt)
        .field("icon", &DialogRankList_Item::icon)
        .field("nameTxt", &DialogRankList_Item::nameTxt)
        .field("valueTxt", &DialogRankList_Item::valueTxt)
        .field("playerColor", &DialogRankList_Item::playerColor)
        .field("player1", &DialogRankList_Item::player1)
        .field("player2", &DialogRankList_Item::player2)
        .field("player3", &DialogRankList_Item::player3)
        .field("panel", &DialogRankList_Item::panel);
}

void DialogRankList_Item::setup(int number, const RankList::RankPlayer& player) {
    if (icon) icon->setSprite(player.fag);
    if (nameTxt) {
        // Shows a name as it is written, with no markup in it interpreted.
        nameTxt->richText = false;
        nameTxt->text = player.name;
    }
    // A level can be -1, when levelPassed is 0; the row then shows 0.
    if (valueTxt) valueTxt->text = player.value < 0 ? "0" : std::to_string(player.value);
    if (numberTxt) numberTxt->text = std::to_string(number + 1) + ".";
    if (panel) {
        // The first three places have their own colours; other rows keep the template's.
        if (number == 0) panel->color = player1;
        if (number == 1) panel->color = player2;
        if (number == 2) panel->color = player3;
    }
    if (player.name == "You") {
        // Unscaled, like the popup's fades, so the row pulses even when game time is stopped.
        engine::Tweens::scale(&transform(), 1.1f, 1)
            ->setLoops(-1, engine::LoopType::Yoyo)
            ->setEase(engine::Ease::InBounce)
            ->setUnscaled();
        // The player's colour applies from fourth place down; in the first three the colour of the
        // place wins.
        if (number >= 3 && panel) panel->color = playerColor;
    }
}

}  // namespace game
