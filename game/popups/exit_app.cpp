/*
 * Turns a Back press into the exit question, unless the rating popup or a confirm popup is
 * showing; the popup's yes then asks the world to quit.
 */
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
    if (Sevice::isDialogRateShow(*world())) return;
    if (!world()->system<engine::Input>()->backPressed()) return;
    if (CommonLib_ToastandDialog::isShowingDialogConfirm(*world())) return;
    // The listener is handed over here and not stored, so the popup's shared reference is what
    // keeps it alive.
    DialogConfirm::show(*world(), "Exit Game", "Do you want to exit game ?", false,
                        std::make_shared<ListenerDialogConfirm>(*world()));
}

void ExitApp::ListenerDialogConfirm::onOk() {
    world_.log().log("the player leaves the app");
    world_.requestQuit();
}

}  // namespace game
