#pragma once
#include <functional>
#include <memory>
#include "game/core/game_state.hpp"

namespace game {

class DialogConfirmListener;

// The popups that a level's end opens but that come with screens of their own: the rate popup
// and the more-apps popup fill these slots when they exist. An empty rate slot is logged and
// reported as not shown, so the caller can go on without it; an empty more-apps slot opens
// DialogApps.
class LevelPopups {
  public:
    using RateFn = std::function<void(std::shared_ptr<DialogConfirmListener>)>;
    using AppsFn = std::function<void()>;

    static inline RateFn& showDialogRating2 = GameState::get().showDialogRating2;
    static inline AppsFn& showDialogApps = GameState::get().showDialogApps;

    // DialogRate.ShowDialogRating2: the rate popup, which loads the next level itself.
    static bool ShowDialogRating2(std::shared_ptr<DialogConfirmListener> listener);
    // DialogApps.show: the more-apps popup (the slot stands in for it when set).
    static bool showApps();
};

}  // namespace game
