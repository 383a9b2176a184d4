#pragma once
#include "game/core/game_state.hpp"

namespace game {

// The one modal flag of all confirm popups (not a count): set when a popup shows, cleared when
// any popup is destroyed, at the end of that frame. While it is set the hero looses no arrow and
// the Back-key handlers stand aside.
class CommonLib_ToastandDialog {
  public:
    static bool& isShowingDialogConfirm(engine::World& w) {
        return GameState::of(w).isShowingDialogConfirm;
    }
};

}  // namespace game
