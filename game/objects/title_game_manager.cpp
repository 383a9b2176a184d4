/*
 * Turns a body Dynamic when an object with "ufo" in its name enters, and makes the box collider
 * solid so that it can hit things.
 */
#include "game/objects/title_game_manager.hpp"

#include "engine/physics/box_collider2d.hpp"
#include "engine/scene/component_registry.hpp"
#include "game/core/contact_tags.hpp"

namespace game {

void TitleGameManager::onTriggerEnter2D(engine::Collider2D& other) {
    if (!ContactTags::nameContains(ContactTags::colliderObject(other), "ufo")) return;
    // A body that is already Dynamic has dropped, so later entries change nothing.
    if (!rigidbody2D || rigidbody2D->bodyType() == engine::RigidbodyType2D::Dynamic) return;
    rigidbody2D->setBodyType(engine::RigidbodyType2D::Dynamic);
    if (auto* box = getComponent<engine::BoxCollider2D>()) box->setIsTrigger(false);
}

ENGINE_COMPONENT(TitleGameManager) {
    type.field("rigidbody2D", &TitleGameManager::rigidbody2D);
}

}  // namespace game
