/*
 * Registers animDone as the only scene field; app and img are set at run time.
 */
#include "game/promo/appaditem.hpp"

#include "engine/scene/component_registry.hpp"

namespace game {

ENGINE_COMPONENT(appaditem) {
    type.field("animDone", &appaditem::animDone);
}

}  // namespace game
