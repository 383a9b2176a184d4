/*
 * Gathers the colliders inside a circle, then takes them one by one through the skips, the push,
 * the `Hurtable` call and the hinge break. Each step may remove objects, the host included, so
 * everything is held by references that turn null and are tested again after each callback.
 */
#include "game/hazards/blast.hpp"

#include <vector>

#include "engine/physics/collider2d.hpp"
#include "engine/physics/hinge_joint2d.hpp"
#include "engine/physics/physics2d.hpp"
#include "engine/physics/polygon_collider2d.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "engine/platform/random.hpp"
#include "engine/scene/world.hpp"
#include "game/core/contact_tags.hpp"
#include "game/hazards/rigidbody2d_extension.hpp"
#include "game/objects/hurtable.hpp"

namespace game {

namespace {
// 37 pieces in 60 drop: a from 0 to 4, then b from 0 to a - 1; b of 0 drops.
bool dropsThrough(engine::Random& random) {
    // The chances for a of 0 to 4 are 1, 1, 1/2, 1/3 and 1/4; their sum 37/12 over 5 draws gives
    // 37/60.
    int a = random.range(0, 5);
    int b = random.range(0, a);
    return b == 0;
}
}  // namespace

bool Blast::run(engine::Component& host) const {
    engine::Ref<engine::Component> self(&host);
    // The list is fixed before anything is hit, so pieces created during the run are not met by
    // it.
    std::vector<engine::Ref<engine::Collider2D>> hits;
    for (engine::Collider2D* c :
         engine::Physics2D::overlapCircleAll(*host.world(), {at.x, at.y}, radius))
        hits.emplace_back(c);
    for (auto& ref : hits) {
        engine::Collider2D* col = ref.get();
        if (!col) continue;  // gone through an earlier one (a block broken into pieces)
        engine::Ref<engine::GameObject> go(col->gameObject());
        if (ContactTags::tagContains(go.get(), ContactTags::effectFragment)) continue;
        // The draw comes last, so a random number is used up only for tagged pieces. A piece drawn
        // to drop but lacking a polygon collider is hit like any other object.
        if (dropsPieces && ContactTags::tagIs(go.get(), ContactTags::pieceSlice) &&
            dropsThrough(host.world()->service<engine::Random>()))
            if (auto* poly = go->getComponent<engine::PolygonCollider2D>()) {
                // Switched off alone, the piece falls through the floor.
                poly->setEnabled(false);
                continue;
            }
        if (eachHit) eachHit();
        if (!self) return false;
        if (!go) continue;
        // The push comes before `onBlast`, which may remove the object and its body.
        if (auto* rb = go->getComponent<engine::Rigidbody2D>())
            Rigidbody2DExtension::AddExplosionForce(rb, kForce, at, kForceRadius);
        bool spent = false;
        if (auto* hurt = go->getComponent<Hurtable>()) {
            const bool tagged = ContactTags::tagIs(go.get(), ContactTags::enemy) ||
                                (popsByName && ContactTags::nameContains(go.get(), "balloon"));
            spent = hurt->onBlast(host, damage, tagged);
        }
        if (!self) return false;
        // True from `onBlast` ends the work on this object and leaves its hinges alone.
        if (!go || spent) continue;
        for (auto* hinge : go->getComponents<engine::HingeJoint2D>()) hinge->setBreakForce(0);
    }
    return static_cast<bool>(self);
}

}  // namespace game
