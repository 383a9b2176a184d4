/*
 * Sends the Back key and the on-screen button to the same scene. ModePanel stops both while it is
 * active; the key also gives way to a confirm popup, which takes that press as its own no.
 */
#include "game/popups/key_back.hpp"

#include "engine/engine.hpp"
#include "engine/input/input.hpp"
#include "engine/scene/component_registry.hpp"
#include "game/popups/common_lib_toastand_dialog.hpp"

namespace game {

ENGINE_COMPONENT(KeyBack) {
    type.field("ToScene", &KeyBack::ToScene)
        .field("audioClip", &KeyBack::audioClip)
        .field("ModePanel", &KeyBack::ModePanel)
        .op("ButtonBack", [](KeyBack& self, const nlohmann::json&) { self.ButtonBack(nullptr); });
}

bool KeyBack::blocked() const {
    // The panel's own flag counts, whatever its parents.
    return ModePanel && ModePanel->activeSelf();
}

void KeyBack::update() {
    if (!world()->system<engine::Input>()->backPressed()) return;
    if (CommonLib_ToastandDialog::isShowingDialogConfirm(*world())) return;
    if (blocked()) return;
    world()->scenes().loadScene(ToScene);
}

void KeyBack::ButtonBack(engine::GameObject*) {
    if (blocked()) return;
    world()->scenes().loadScene(ToScene);
}

}  // namespace game
