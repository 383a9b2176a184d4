/*
 * Flies in a straight line to a point fixed at start, with a timer that sets off the Bomb on the
 * same object halfway through. Flight and timer are independent: killMove stops the tweens and
 * removes the target marker, but runBomb keeps counting. Collisions matter once a short arming
 * delay has passed, and onDestroy repeats the cleanup for a bomb that ends in another way.
 */
#include "game/hazards/smart_bomb.hpp"

#include "engine/engine.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "engine/scene/component_registry.hpp"
#include "engine/tween/ease.hpp"
#include "engine/tween/tweens.hpp"
#include "game/core/contact_tags.hpp"
#include "game/core/event_manager.hpp"
#include "game/core/event_name.hpp"
#include "game/hazards/bomb.hpp"

namespace game {

ENGINE_COMPONENT(SmartBomb) {
    type.field("tweenRotate", &SmartBomb::tweenRotate)
        .field("targetMovePreb", &SmartBomb::targetMovePreb)
        .op("moveComplete", &SmartBomb::moveComplete)
        .op("bomb_destroy", &SmartBomb::bomb_destroy)
        .op("killMove", &SmartBomb::killMove);
}

// Counted when it starts, so that the level's controller, enabled with the scene, hears it.
void SmartBomb::start() {
    EventManager::TriggerEvent(*world(), EventName::SmartBombChange, gameObject(), "1");
    engine::World& e = *world();
    engine::GameObject* hero = e.find("hero");
    // With no hero the bomb is already counted, but it gets no target, flight or timer.
    if (!hero) return;
    engine::Vec3 target = hero->transform().position() + engine::Vec3{0.5f, 0, 0};
    if (targetMovePreb) targetMove = e.instantiate(targetMovePreb.get(), target, {});
    // The distance serves as the time in seconds, which gives one unit a second: 6 units take 6 s,
    // and runBomb fires after 3 s.
    float duration = (target - transform().position()).length();
    tweenMove = engine::Tweens::move(&transform(), target, duration);
    tweenMove->setEase(engine::Ease::Linear);
    startCoroutine(runBomb(duration * 0.5f));
}

void SmartBomb::bomb_destroy() {
    // Reached both as an operation and from onDestroy; the flag keeps the "-1" from being sent
    // twice.
    if (is_bomb_destroy) return;
    is_bomb_destroy = true;
    EventManager::TriggerEvent(*world(), EventName::SmartBombChange, gameObject(), "-1");
}

void SmartBomb::killMove() {
    if (tweenMove) tweenMove->kill();
    if (engine::TweenComponent* rot = tweenRotate.get()) rot->kill();
    if (engine::GameObject* marker = targetMove.get()) world()->destroy(marker);
}

engine::Routine SmartBomb::runBomb(float time) {
    co_await engine::waitSeconds(time);
    if (auto* bomb = getComponent<Bomb>()) bomb->forceDestroy();
}

engine::Routine SmartBomb::runActiveCollisio() {
    co_await engine::waitSeconds(0.4);
    isActiveCollision = true;
}

void SmartBomb::onCollisionEnter2D(const engine::Collision2D& c) {
    // The first contact starts the 0.4 s arming delay and does nothing else; contacts during the
    // delay are dropped too.
    if (!isActiveCollision) {
        startCoroutine(runActiveCollisio());
        return;
    }
    if (ContactTags::tagIs(ContactTags::colliderObject(c), ContactTags::ground)) return;
    if (!ContactTags::tagIsAny(ContactTags::bodyObject(c),
                               {ContactTags::arrow, ContactTags::bowArrow, ContactTags::heavyhammer,
                                ContactTags::stone}))
        return;
    // The tween must stop before the body turns dynamic, or it would go on setting the position
    // against the physics.
    killMove();
    if (auto* rb = getComponent<engine::Rigidbody2D>())
        rb->setBodyType(engine::RigidbodyType2D::Dynamic);
}

void SmartBomb::onDestroy() {
    bomb_destroy();
    killMove();
}

}  // namespace game
