/*
 * Delays clearing the shared modal flag until the frame ends, using a pending mark that endFrame
 * consumes.
 */
#include "game/popups/modal_flag_system.hpp"

#include "game/popups/common_lib_toastand_dialog.hpp"

namespace game {

ENGINE_SYSTEM(ModalFlagSystem, engine::SystemOrder::GameModal);

ModalFlagSystem::ModalFlagSystem(engine::Engine&) {
    pending_ = false;
    CommonLib_ToastandDialog::isShowingDialogConfirm = false;
}

// Carries out a clear still pending when the system goes away before its next endFrame.
ModalFlagSystem::~ModalFlagSystem() {
    endFrame();
}

void ModalFlagSystem::endFrame() {
    if (!pending_) return;
    pending_ = false;
    CommonLib_ToastandDialog::isShowingDialogConfirm = false;
}

void ModalFlagSystem::clearAtEndOfFrame() {
    // Without an engine no endFrame would follow, so the flag is cleared directly.
    if (engine::Engine::instance())
        pending_ = true;
    else
        CommonLib_ToastandDialog::isShowingDialogConfirm = false;
}

}  // namespace game
