/*
 * Spawns a copy of the bomb template at the balloon's position when OnBlueDestroy is called; with
 * no bomb set, it logs a warning and spawns nothing.
 */
#include "game/objects/blue_balloon.hpp"

#include "engine/core/debug_log.hpp"
#include "engine/engine.hpp"
#include "engine/scene/component_registry.hpp"

namespace game {

ENGINE_COMPONENT(BlueBalloon) {
    type.field("bomb", &BlueBalloon::bomb).op("OnBlueDestroy", &BlueBalloon::OnBlueDestroy);
}

void BlueBalloon::OnBlueDestroy() {
    if (!bomb) {
        world()->log().warning("blue balloon \"" + gameObject()->name() + "\" has no bomb to drop");
        return;
    }
    world()->instantiate(bomb.get(), transform().position(), {});
}

}  // namespace game
