/*
 * Copies the slicing settings of this object's own Sliceable to its direct children once, at
 * start. The own component serves as the pattern, so without it a warning is logged and no child
 * is touched.
 */
#include "game/objects/slice_group_manager.hpp"

#include "engine/core/debug_log.hpp"
#include "engine/scene/component_registry.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/slicing/sliceable.hpp"

namespace game {

void SliceGroupManager::start() {
    auto* own = getComponent<engine::Sliceable>();
    if (!own) {
        world()->log().warning("SliceGroupManager \"" + gameObject()->name() +
                               "\" has no Sliceable to copy");
        return;
    }
    std::vector<engine::Transform*> children = transform().children();
    for (engine::Transform* ch : children) {
        engine::GameObject* go = ch->gameObject();
        // A child that already has the component keeps its own settings.
        if (go->getComponent<engine::Sliceable>()) continue;
        auto* s = go->addComponent<engine::Sliceable>();
        s->setEnabled(true);
        s->textureType = own->textureType;
        s->sliceLimit = own->sliceLimit;
        s->maxSlices = own->maxSlices;
        s->recalculateMass = own->recalculateMass;
    }
}

ENGINE_COMPONENT(SliceGroupManager) {}

}  // namespace game
