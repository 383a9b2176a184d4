#include "game/popups/exit_app.hpp"

#include <memory>

#include "engine/core/debug_log.hpp"
#include "engine/engine.hpp"
#include "engine/input/input.hpp"
#include "engine/scene/component_registry.hpp"
#include "game/core/sevice.hpp"
#include "game/popups/common_lib_toastand_dialog.hpp"
#include "game/popups/dialog_confirm.hpp"

namespace game {

ENGINE_COMPONENT(ExitApp) {}

void ExitApp::update() {
    if (Sevice::isDialogRateShow) return;
    if (!world()->system<engine::Input>()->backPressed()) return;
    if (CommonLib_ToastandDialog::isShowingDialogConfirm) return;
    DialogConfirm::show("Exit Game", "Do you want to exit game ?", false,
                        std::make_shared<ListenerDialogConfirm>());
}

void ExitApp::ListenerDialogConfirm::onOk() {
    engine::DebugLog::log("the player leaves the app");
    if (engine::World* w = GameState::get().world) w->requestQuit();
}

}  // namespace game
