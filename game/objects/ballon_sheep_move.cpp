/*
 * Destroys the balloon when an arrow's collider enters; if da is set, its tween and those on the
 * object are killed first, so none outlives its target.
 */
#include "game/objects/ballon_sheep_move.hpp"

#include "engine/engine.hpp"
#include "engine/scene/component_registry.hpp"
#include "engine/tween/tweens.hpp"
#include "game/core/contact_tags.hpp"

namespace game {

void BallonSheepMove::onTriggerEnter2D(engine::Collider2D& other) {
    if (!ContactTags::tagIs(ContactTags::colliderObject(other), ContactTags::arrow)) return;
    if (da) {
        da->kill();
        engine::Tweens::kill(gameObject());
    }
    world()->destroy(gameObject());
}

ENGINE_COMPONENT(BallonSheepMove) {
    type.field("da", &BallonSheepMove::da);
}

}  // namespace game
