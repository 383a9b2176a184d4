/*
 * Turns collisions into lever changes for the derived switches. A static weighing function
 * classifies each contact as ignore, message or fire; onCollisionEnter2D then updates the state
 * and calls the derived class's turned. Timers started here open the message after start and end a
 * toggling lever's lock-out.
 */
#include "game/hazards/switch.hpp"

#include "engine/core/debug_log.hpp"
#include "engine/tween/tweens.hpp"
#include "game/core/contact_tags.hpp"
#include "game/core/sevice.hpp"

namespace game {

void Switch::start() {
    // Derived classes record their sprites and show their first state here, before this class's
    // own timer starts.
    setUp();
    startCoroutine(runactiveMess());
}

void Switch::onCollisionEnter2D(const engine::Collision2D& c) {
    const Hit hit = kind_ == Kind::Toggle ? weighToggle(c, isActive) : weigh(c, isOn, threshold_);
    if (hit == Hit::Ignore) return;
    if (hit == Hit::Message) {
        showMessage();
        return;
    }
    if (kind_ == Kind::Toggle) {
        // The lock-out and the new isOn are in place before turned runs, so the derived class sees
        // the finished state.
        isActive = false;
        startCoroutine(runCoroutine());
        isOn = !isOn;
    } else {
        isOn = false;
    }
    turned(isOn);
}

void Switch::showMessage() {
    // activeMess stays false for the first second, so objects settling as the level starts do not
    // bring up the message.
    if (!mess || !activeMess) return;
    mess->setActive(true);
    engine::Tweens::scale(&mess->transform(), 1.0f, 1.0f);
}

engine::Routine Switch::runactiveMess() {
    co_await engine::waitSeconds(kMessageDelay);
    activeMess = true;
}

engine::Routine Switch::runCoroutine() {
    co_await engine::waitSeconds(kLockOutSeconds);
    isActive = true;
}

bool Switch::strongHit(const engine::Collision2D& c) {
    return ContactTags::tagIsAny(ContactTags::colliderObject(c),
                                 {ContactTags::arrow, ContactTags::bowArrow}) ||
           ContactTags::tagIs(ContactTags::bodyObject(c), ContactTags::heavyhammer);
}

bool Switch::fromGround(const engine::Collision2D& c) {
    return ContactTags::tagIs(ContactTags::colliderObject(c), ContactTags::ground);
}

Switch::Hit Switch::weigh(const engine::Collision2D& c, bool isOn, float threshold) {
    if (fromGround(c)) return Hit::Ignore;
    if (strongHit(c)) return isOn ? Hit::Fire : Hit::Ignore;
    // With a threshold of 2.5, an impact of 2.6 fires a lever that is on; the same impact on a
    // spent lever shows the message.
    if (Sevice::ImpactForce(c) >= threshold && isOn) return Hit::Fire;
    return Hit::Message;
}

Switch::Hit Switch::weighToggle(const engine::Collision2D& c, bool isActive) {
    if (!isActive || fromGround(c)) return Hit::Ignore;
    // An impact of exactly 3 toggles, while 2.9 shows the message; a strong hit skips the force
    // test.
    if (!strongHit(c) && Sevice::ImpactForce(c) < kToggleThreshold) return Hit::Message;
    return Hit::Fire;
}

void Switch::missing(const char* what) const {
    world()->log().warning("switch \"" + gameObject()->name() + "\" has no " + what +
                           ": it works nothing");
}

void Switch::look(bool turnedOn, const std::shared_ptr<engine::Sprite>& on,
                  const std::shared_ptr<engine::Sprite>& off, engine::SpriteRenderer* lamp) {
    if (auto* r = getComponent<engine::SpriteRenderer>()) r->sprite = turnedOn ? on : off;
    if (lamp) lamp->color = turnedOn ? engine::Color{0, 1, 0, 1} : engine::Color::black();
}

}  // namespace game
