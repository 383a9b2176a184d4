/*
 * Registers the group's block list under the name mainItems.
 */
#include "game/hazards/group_box.hpp"

#include "engine/scene/component_registry.hpp"

namespace game {

ENGINE_COMPONENT(GroupBox) {
    type.field("mainItems", &GroupBox::mainItems);
}

}  // namespace game
