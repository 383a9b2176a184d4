/*
 * Makes the first holder to wake the one that other code reaches through instane().
 */
#include "game/popups/ui_control.hpp"

#include "engine/scene/component_registry.hpp"

namespace game {

ENGINE_COMPONENT(UIControl) {
    type.field("iconList", &UIControl::iconList).field("buttonBgList", &UIControl::buttonBgList);
}

void UIControl::awake() {
    if (!instane(*world())) instane(*world()) = this;
}

}  // namespace game
