#pragma once
#include "engine/core/math.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/promo/rank_list.hpp"

namespace game {

// One row of the rank list.
class DialogRankList_Item : public engine::Component {
  public:
    engine::Ref<engine::Text> numberTxt;
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Text> nameTxt;
    engine::Ref<engine::Text> valueTxt;
    engine::Color playerColor;
    engine::Color player1;
    engine::Color player2;
    engine::Color player3;
    engine::Ref<engine::Image> panel;

    // Fills the row for place number + 1; the player's own row ("You") pulses.
    void setup(int number, const RankList::RankPlayer& player);
};

}  // namespace game
