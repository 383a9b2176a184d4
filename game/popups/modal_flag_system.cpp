#include "game/popups/modal_flag_system.hpp"

#include "game/popups/common_lib_toastand_dialog.hpp"

namespace game {

ModalFlagSystem::ModalFlagSystem(engine::World& world) : world_(world) {
    pending_ = false;
    CommonLib_ToastandDialog::isShowingDialogConfirm = false;
    GameState::get().world = &world;
}

ModalFlagSystem::~ModalFlagSystem() {
    endFrame();
    if (GameState::get().world == &world_) GameState::get().world = nullptr;
}

void ModalFlagSystem::endFrame() {
    if (!pending_) return;
    pending_ = false;
    CommonLib_ToastandDialog::isShowingDialogConfirm = false;
}

void ModalFlagSystem::clearAtEndOfFrame() {
    if (GameState::get().world)
        pending_ = true;
    else
        CommonLib_ToastandDialog::isShowingDialogConfirm = false;
}

}  // namespace game
