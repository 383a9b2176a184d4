/*
 * Sorts contacts for the levers and supplies their message and warning. Both weighing functions
 * rule out the ground first, then let a strong hit bypass the force test, and measure the impact
 * last. They return a verdict and change nothing, so each lever must update its own isOn or
 * isActive after Fire.
 */
#include "game/hazards/switch_message.hpp"

#include "engine/core/debug_log.hpp"
#include "engine/physics/collision2d.hpp"
#include "engine/tween/tweens.hpp"
#include "game/core/sevice.hpp"
#include "game/hazards/contact_tags.hpp"

namespace game {

void SwitchMessage::show(const engine::Ref<engine::GameObject>& mess, bool allowed) {
    if (!mess || !allowed) return;
    mess->setActive(true);
    engine::Tweens::scale(&mess->transform(), 1.0f, 1.0f);
}

bool SwitchMessage::strongHit(const engine::Collision2D& c) {
    return ContactTags::tagIsAny(ContactTags::colliderObject(c),
                                 {ContactTags::arrow, ContactTags::bowArrow}) ||
           ContactTags::tagIs(ContactTags::bodyObject(c), ContactTags::heavyhammer);
}

bool SwitchMessage::fromGround(const engine::Collision2D& c) {
    return ContactTags::tagIs(ContactTags::colliderObject(c), ContactTags::ground);
}

SwitchMessage::Hit SwitchMessage::weigh(const engine::Collision2D& c, bool isOn, float threshold) {
    if (fromGround(c)) return Hit::Ignore;
    if (strongHit(c)) return isOn ? Hit::Fire : Hit::Ignore;
    // The limit is inclusive: at a threshold of 2.5 an impact of 2.5 fires and 2.4 shows the
    // message. A hard but ordinary hit on a switch already off also falls through to the message.
    if (Sevice::ImpactForce(c) >= threshold && isOn) return Hit::Fire;
    return Hit::Message;
}

SwitchMessage::Hit SwitchMessage::weighToggle(const engine::Collision2D& c, bool isActive) {
    if (!isActive || fromGround(c)) return Hit::Ignore;
    if (!strongHit(c) && Sevice::ImpactForce(c) < kToggleThreshold) return Hit::Message;
    return Hit::Fire;
}

void SwitchMessage::missing(const engine::GameObject* self, const char* what) {
    engine::DebugLog::warning("switch \"" + (self ? self->name() : std::string()) + "\" has no " +
                              what + ": it works nothing");
}

}  // namespace game
