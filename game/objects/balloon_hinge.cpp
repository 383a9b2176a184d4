/*
 * Releases a jointed balloon when an arrow or bow arrow touches it. A solid hit disables the
 * joints and the box collider, while a trigger hit leaves the collider on; both set isHitted.
 */
#include "game/objects/balloon_hinge.hpp"

#include "engine/physics/box_collider2d.hpp"
#include "engine/physics/fixed_joint2d.hpp"
#include "engine/physics/hinge_joint2d.hpp"
#include "engine/scene/component_registry.hpp"
#include "engine/scene/game_object.hpp"
#include "game/core/contact_tags.hpp"

namespace game {

void BalloonHinge::onCollisionEnter2D(const engine::Collision2D& c) {
    // isHitted is not tested here, so a solid hit after a trigger hit still switches the box
    // collider off.
    if (!ContactTags::tagIsAny(ContactTags::bodyObject(c),
                               {ContactTags::arrow, ContactTags::bowArrow}))
        return;
    for (auto* j : gameObject()->getComponents<engine::HingeJoint2D>()) j->setEnabled(false);
    for (auto* j : gameObject()->getComponents<engine::FixedJoint2D>()) j->setEnabled(false);
    isHitted = true;
    if (auto* box = gameObject()->getComponent<engine::BoxCollider2D>()) box->setEnabled(false);
}

void BalloonHinge::onTriggerEnter2D(engine::Collider2D& other) {
    if (isHitted || !ContactTags::tagIsAny(ContactTags::colliderObject(other),
                                           {ContactTags::arrow, ContactTags::bowArrow}))
        return;
    // A break force of 0 leaves the hinge enabled and lets the physics step break it under load,
    // unlike the fixed joints, which are disabled at once.
    for (auto* j : gameObject()->getComponents<engine::HingeJoint2D>()) j->setBreakForce(0);
    for (auto* j : gameObject()->getComponents<engine::FixedJoint2D>()) j->setEnabled(false);
    isHitted = true;
}

ENGINE_COMPONENT(BalloonHinge) {}

}  // namespace game
