/*
 * Lets some pieces fall through by switching off one of their colliders on contact.
 */
#include "game/hazards/piece_slide_killer.hpp"

#include "engine/platform/random.hpp"
#include "engine/scene/component_registry.hpp"
#include "engine/scene/world.hpp"
#include "game/core/contact_tags.hpp"
#include "game/hazards/collider_switch.hpp"

namespace game {

void PieceSlideKiller::onCollisionEnter2D(const engine::Collision2D& c) {
    if (world()->service<engine::Random>().range(0, 8) != 0)
        return;  // the draw comes first, whatever touched
    engine::GameObject* body = ContactTags::bodyObject(c);
    // The collider is off for everything, so the piece may also pass through other surfaces, not
    // just this one.
    if (ContactTags::tagIs(body, ContactTags::pieceSlice)) ColliderSwitch::disableFirst(body);
}

ENGINE_COMPONENT(PieceSlideKiller) {}

}  // namespace game
