#pragma once
#include "engine/scene/component.hpp"
#include "game/core/game_state.hpp"

namespace game {

// The level's controller as the things in a level see it: the level's flags and the fail
// panel. The hero, balloons and sheep fail the level through this without knowing the
// controller (`MainScript`) that sits above them.
class LevelControl : public engine::Component {
  public:
    static bool& isPaused(engine::World& w) { return GameState::of(w).isPaused; }
    static bool& isWin(engine::World& w) { return GameState::of(w).isWin; }
    static bool& isFail(engine::World& w) { return GameState::of(w).isFail; }

    // Opens, relabels or closes the in-level panel: 0 pause, 1 win, 2 fail.
    virtual void showMenu(int kind) = 0;
    virtual void pauseGame(bool lockme) = 0;
    virtual void hideUI() = 0;
};

}  // namespace game
