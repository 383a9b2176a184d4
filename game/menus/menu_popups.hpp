#pragma once
#include <functional>

#include "game/core/game_state.hpp"
#include "game/promo/dialog_rank_list.hpp"

namespace game {

// The popups the main menu opens that come with screens of their own: the rank list fills its
// slot from the start. An empty slot is logged and reported as not shown.
class MenuPopups {
  public:
    using RankFn = std::function<void(engine::World&, int)>;
    struct RankSlot {
        RankFn show = &DialogRankList::Show;
    };

    static RankFn& showRankList(engine::World& w) {
        return GameState::of(w).value<RankSlot>().show;
    }

    // DialogRankList.Show(levels): the rank list, -1 for the stored progress.
    static bool ShowRankList(engine::World& world, int levels);
};

}  // namespace game
