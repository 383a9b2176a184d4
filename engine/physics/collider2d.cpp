/*
 * Keeps what the 2D colliders have in common and passes changes on to the PhysicsWorld. Setters
 * store the value and then call shapeChanged, which tells the world only once the collider is
 * registered; enabling, disabling and destruction are forwarded too. It also reads a physics
 * material from JSON.
 */
#include "engine/physics/collider2d.hpp"

#include <nlohmann/json.hpp>

#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/world.hpp"

namespace engine {

bool FieldCodec<PhysicsMaterial2D>::read(PhysicsMaterial2D& v, const nlohmann::json& j,
                                         LoadContext& ctx) {
    if (!j.is_object()) {
        ctx.error("expected {\"friction\": f, \"bounciness\": b}, got " + j.dump());
        return false;
    }
    // Filled as a copy so that a bad key leaves v as it was. Absent keys keep their value:
    // {"friction": 0.2} changes friction alone.
    PhysicsMaterial2D m = v;
    for (auto& [key, value] : j.items()) {
        if (!value.is_number()) {
            ctx.error("material " + key + " must be a number");
            return false;
        }
        if (key == "friction")
            m.friction = value.get<float>();
        else if (key == "bounciness")
            m.bounciness = value.get<float>();
        else {
            ctx.error("unknown material key " + key);
            return false;
        }
    }
    v = m;
    return true;
}

Collider2D::~Collider2D() {
    if (PhysicsWorld* w = physics(); w && registered_) w->colliderDestroyed(*this);
}

// Null without a world or a PhysicsWorld in it, and the callers here then do nothing.
PhysicsWorld* Collider2D::physics() const {
    World* w = Component::world();
    return w ? w->system<PhysicsWorld>() : nullptr;
}

void Collider2D::shapeChanged() {
    if (PhysicsWorld* w = physics(); w && registered_) w->colliderChanged(*this);
}

void Collider2D::setOffset(Vec2 o) {
    offset_ = o;
    shapeChanged();
}

void Collider2D::setIsTrigger(bool t) {
    // An unchanged flag is not worth a rebuild.
    if (isTrigger_ == t) return;
    isTrigger_ = t;
    shapeChanged();
}

void Collider2D::setMaterial(PhysicsMaterial2D m) {
    material_ = m;
    shapeChanged();
}

void Collider2D::setDensity(float d) {
    density_ = d < 0 ? 0 : d;
    shapeChanged();
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
    // Once registered, the stored body answers; before that the parents are searched on each call.
    if (registered_) return attached_.get();
    return gameObject() ? gameObject()->getComponentInParent<Rigidbody2D>() : nullptr;
}

GameObject* Collider2D::bodyObject() const {
    Rigidbody2D* rb = attachedRigidbody();
    return rb ? rb->gameObject() : gameObject();
}

// No test of registered_ here, since the first enable is what makes the collider known to the
// world.
void Collider2D::onEnable() {
    if (PhysicsWorld* w = physics()) w->colliderEnabled(*this);
}

void Collider2D::onDisable() {
    if (PhysicsWorld* w = physics()) w->colliderDisabled(*this);
}

void Collider2D::onDestroy() {
    if (PhysicsWorld* w = physics(); w && registered_) w->colliderDestroyed(*this);
}

}  // namespace engine
