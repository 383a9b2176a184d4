#pragma once
#include "engine/engine.hpp"
#include "game/core/game_state.hpp"

namespace game {

// Clears the popups' modal flag at the end of the frame in which a popup was destroyed, so that
// every reader of that frame still sees it set and no Back press is taken twice. A new run
// starts with the flag clear.
class ModalFlagSystem : public engine::EngineSystem {
  public:
    explicit ModalFlagSystem(engine::Engine& engine);
    ~ModalFlagSystem() override;

    void endFrame() override;

    // Called by a popup that is being destroyed.
    static void clearAtEndOfFrame();

  private:
    static inline bool& pending_ = GameState::get().modalPending;
};

}  // namespace game
