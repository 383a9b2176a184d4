#pragma once
#include <functional>
#include <memory>

#include "game/core/game_state.hpp"

namespace game {

class DialogConfirmListener;

// The popups that a level's end opens but that come with screens of their own. Each slot stands
// in for its popup when set (tests count the calls); an empty one opens the real popup.
class LevelPopups {
  public:
    using RateFn = std::function<void(std::shared_ptr<DialogConfirmListener>)>;
    using AppsFn = std::function<void()>;

    static RateFn& showDialogRating2(engine::World& w) {
        return GameState::of(w).showDialogRating2;
    }
    static AppsFn& showDialogApps(engine::World& w) { return GameState::of(w).showDialogApps; }

    // DialogRate.ShowDialogRating2: the rate popup, which loads the next level itself.
    static bool ShowDialogRating2(engine::World& world,
                                  std::shared_ptr<DialogConfirmListener> listener);
    // DialogApps.show: the more-apps popup (the slot stands in for it when set).
    static bool showApps(engine::World& world);
};

}  // namespace game
