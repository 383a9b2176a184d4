/*
 * Takes the first matching hit and ignores the rest; painting the lamp black also ends its
 * blinking if it carries a LightAlert.
 */
#include "game/hazards/light_road_manager.hpp"

#include "engine/engine.hpp"
#include "engine/scene/component_registry.hpp"
#include "game/core/contact_tags.hpp"

namespace game {

void LightRoadManager::onTriggerEnter2D(engine::Collider2D& other) {
    if (isExploded || !ContactTags::tagIsAny(ContactTags::colliderObject(other),
                                             {ContactTags::arrow, ContactTags::heavyhammer}))
        return;
    // Further hits before the object is removed then do nothing.
    isExploded = true;
    if (bongDen) bongDen->color = engine::Color::black();
    world()->destroy(gameObject());
}

ENGINE_COMPONENT(LightRoadManager) {
    type.field("isExploded", &LightRoadManager::isExploded)
        .field("bongDen", &LightRoadManager::bongDen);
}

}  // namespace game
