/*
 * Lowers the popup flag in two steps: clearAtEndOfFrame() marks the request and endFrame() carries
 * it out.
 */
#include "game/popups/modal_flag_system.hpp"

namespace game {

ModalFlagSystem::ModalFlagSystem(engine::World& world) : world_(world) {}

// Carries out a request still waiting when the system goes away, so GameState must still exist at
// that point.
ModalFlagSystem::~ModalFlagSystem() {
    endFrame();
}

void ModalFlagSystem::endFrame() {
    GameState& state = GameState::of(world_);
    if (!state.modalPending) return;
    state.modalPending = false;
    state.isShowingDialogConfirm = false;
}

void ModalFlagSystem::clearAtEndOfFrame(engine::World& world) {
    GameState& state = GameState::of(world);
    if (world.system<ModalFlagSystem>())
        state.modalPending = true;
    else
        state.isShowingDialogConfirm = false;  // the frame loop is gone: nobody reads it again
}

}  // namespace game
