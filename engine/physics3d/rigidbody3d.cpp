/*
 * Lets game code read and push a 3D body whether or not Bullet holds one for it yet. Setters keep
 * the value in the component and, when body_ is set, also hand it to Bullet; getters ask the live
 * body first. Enabling or disabling marks PhysicsWorld3D as changed, and destruction reports the
 * component to it directly.
 */
#include "engine/physics3d/rigidbody3d.hpp"

#include <btBulletDynamicsCommon.h>

#include "engine/physics3d/physics_world3d.hpp"
#include "engine/scene/component_registry.hpp"
#include "engine/scene/game_object.hpp"

namespace engine {

namespace {
btRigidBody* bodyOf(void* p) {
    return static_cast<btRigidBody*>(p);
}
}  // namespace

Vec3 Rigidbody3D::velocity() const {
    if (btRigidBody* b = bodyOf(body_)) {
        const btVector3& v = b->getLinearVelocity();
        return {v.x(), v.y(), v.z()};
    }
    return velocity_;
}

void Rigidbody3D::setVelocity(Vec3 v) {
    velocity_ = v;
    if (btRigidBody* b = bodyOf(body_)) {
        b->setLinearVelocity({v.x, v.y, v.z});
        // Bullet puts resting bodies to sleep and setting a velocity does not wake them, so
        // without this a sleeping body would stay put.
        b->activate(true);
    }
}

Vec3 Rigidbody3D::angularVelocity() const {
    if (btRigidBody* b = bodyOf(body_)) {
        const btVector3& v = b->getAngularVelocity();
        return {v.x(), v.y(), v.z()};
    }
    return angularVelocity_;
}

void Rigidbody3D::setAngularVelocity(Vec3 w) {
    angularVelocity_ = w;
    if (btRigidBody* b = bodyOf(body_)) {
        b->setAngularVelocity({w.x, w.y, w.z});
        b->activate(true);
    }
}

void Rigidbody3D::addForce(Vec3 force, ForceMode3D mode) {
    if (mode == ForceMode3D::Force) {
        pendingForce_ = pendingForce_ + force;
        return;
    }
    // Only impulses get this far. A zero mass must stop here because the next line divides by it;
    // an impulse of 6 on a mass of 2 adds 3 to the velocity.
    if (isKinematic || mass <= 0) return;
    setVelocity(velocity() + force * (1.0f / mass));
}

void Rigidbody3D::addRelativeForce(Vec3 force, ForceMode3D mode) {
    addForce(transform().rotation().rotate(force), mode);
}

void Rigidbody3D::onEnable() {
    if (PhysicsWorld3D* w = world() ? world()->system<PhysicsWorld3D>() : nullptr) w->changed();
}

void Rigidbody3D::onDisable() {
    if (PhysicsWorld3D* w = world() ? world()->system<PhysicsWorld3D>() : nullptr) w->changed();
}

void Rigidbody3D::onDestroy() {
    if (PhysicsWorld3D* w = world() ? world()->system<PhysicsWorld3D>() : nullptr)
        w->bodyGone(*this);
}

ENGINE_COMPONENT(Rigidbody3D) {
    type.field("mass", &Rigidbody3D::mass)
        .field("useGravity", &Rigidbody3D::useGravity)
        .field("isKinematic", &Rigidbody3D::isKinematic)
        .field("drag", &Rigidbody3D::drag)
        .field("angularDrag", &Rigidbody3D::angularDrag)
        .property("velocity", &Rigidbody3D::velocity, &Rigidbody3D::setVelocity);
}

}  // namespace engine
