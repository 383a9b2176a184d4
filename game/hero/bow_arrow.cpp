/*
 * Tracks an arrow by comparing its position in a free physics step with the one stored the step
 * before. The collision callback only raises a flag that ends the turning; a removal routine
 * already started runs on.
 */
#include "game/hero/bow_arrow.hpp"

#include <cmath>

#include "engine/engine.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "engine/scene/component_registry.hpp"

namespace game {

namespace {
constexpr float kRadToDeg = 57.29578f;
constexpr float kLifetime = 2;
}  // namespace

void BowArrow::awake() {
    hero = world()->find("hero");
    sp = getComponent<engine::SpriteRenderer>();
    if (sp) sp->setEnabled(false);
}

void BowArrow::fixedUpdate() {
    if (n <= 1) ++n;
    if (n == 2 && sp) sp->setEnabled(true);
    if (isHit) return;
    if (auto* rb = getComponent<engine::Rigidbody2D>(); rb && rb->isKinematic()) return;
    if (!scheduled_) {
        // Owned by this component: removing the component keeps the arrow.
        scheduled_ = true;
        removal_ = startCoroutine(removeLater());
    }
    engine::Vec3 p = transform().position();
    speedx = p.x - lastPosition.x;
    speedy = p.y - lastPosition.y;
    lastPosition = p;
    // A step of (1, -1) gives -45 degrees. On the first free step lastPosition is still its
    // initial value, not a flight position.
    transform().setEulerAngles({0, 0, std::atan2(speedy, speedx) * kRadToDeg});
}

engine::Routine BowArrow::removeLater() {
    co_await engine::waitSeconds(kLifetime);
    world()->destroy(gameObject());
}

void BowArrow::onCollisionEnter2D(const engine::Collision2D&) {
    isHit = true;
}

ENGINE_COMPONENT(BowArrow) {}

}  // namespace game
