/*
 * Reads hinge motor and limit settings from JSON and ties a joint component to its Box2D joint.
 * Enabling marks the component live and announces it to the physics world; creation then needs a
 * live, unbroken component and two distinct bodies. Disabling, destroying and destruction all end
 * in the same release, which does nothing once the joint pointer is null.
 */
#include "engine/physics/joint2d.hpp"

#include <box2d/box2d.h>

#include <nlohmann/json.hpp>

#include "engine/core/debug_log.hpp"
#include "engine/physics/joint_angle_limits2d.hpp"
#include "engine/physics/joint_motor2d.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/world.hpp"

namespace engine {
namespace {

// Targets are written as keys are met, so a failure can leave some already changed; callers
// therefore pass fields of a copy. Absent keys keep their value.
bool readNumbers(const nlohmann::json& j, LoadContext& ctx,
                 std::initializer_list<std::pair<const char*, float*>> keys) {
    if (!j.is_object()) {
        ctx.error("expected an object, got " + j.dump());
        return false;
    }
    for (auto& [key, value] : j.items()) {
        float* target = nullptr;
        for (auto& [name, ptr] : keys)
            if (key == name) target = ptr;
        if (!target) {
            ctx.error("unknown key " + key);
            return false;
        }
        if (!value.is_number()) {
            ctx.error(key + " must be a number");
            return false;
        }
        *target = value.get<float>();
    }
    return true;
}

}  // namespace

bool FieldCodec<JointMotor2D>::read(JointMotor2D& v, const nlohmann::json& j, LoadContext& ctx) {
    JointMotor2D m = v;
    if (!readNumbers(j, ctx,
                     {{"motorSpeed", &m.motorSpeed}, {"maxMotorTorque", &m.maxMotorTorque}}))
        return false;
    v = m;
    return true;
}

// Commits only a full success: with a max of 90 and a text for min, the read fails and `v` keeps
// both old limits.
bool FieldCodec<JointAngleLimits2D>::read(JointAngleLimits2D& v, const nlohmann::json& j,
                                          LoadContext& ctx) {
    JointAngleLimits2D l = v;
    if (!readNumbers(j, ctx, {{"min", &l.min}, {"max", &l.max}})) return false;
    v = l;
    return true;
}

Joint2D::~Joint2D() {
    release();
}

PhysicsWorld* Joint2D::physics() const {
    World* w = Component::world();
    return w ? w->system<PhysicsWorld>() : nullptr;
}

Rigidbody2D* Joint2D::attachedRigidbody() const {
    return gameObject() ? gameObject()->getComponent<Rigidbody2D>() : nullptr;
}

bool Joint2D::tryCreate() {
    if (joint_ || broken_ || !live_) return joint_ != nullptr;
    PhysicsWorld* w = physics();
    Rigidbody2D* own = attachedRigidbody();
    if (!w || !own) return false;
    Rigidbody2D* other = connectedBody.get();
    // Remembered for good, so that an empty connectedBody later means the body is gone, not that
    // the joint was meant for the world.
    if (other) hadConnected_ = true;
    // A joint whose connected body is gone holds nothing (it does not fall back to the world).
    if (!other && hadConnected_) return false;
    // Box2D requires the two bodies of a joint to differ.
    if (other == own) return false;
    b2Body* a = own->ensureBody();
    b2Body* b = other ? other->ensureBody() : w->groundBody();
    if (!a || !b) return false;
    Vec2 worldAnchor = transform().transformPoint(Vec3(anchor)).xy();
    Vec2 connected;
    // Overwrites the connectedAnchor field: a world anchor of (5, 2) with an unrotated, unscaled
    // body at (4, 0) stores (1, 2).
    if (autoConfigureConnectedAnchor) {
        connected = worldAnchor;
        connectedAnchor =
            other ? other->transform().inverseTransformPoint(Vec3(worldAnchor)).xy() : worldAnchor;
    } else {
        connected =
            other ? other->transform().transformPoint(Vec3(connectedAnchor)).xy() : connectedAnchor;
    }
    joint_ = createJoint(w->box2d(), a, b, worldAnchor, connected);
    if (joint_) joint_->GetUserData().pointer = reinterpret_cast<uintptr_t>(this);
    return joint_ != nullptr;
}

void Joint2D::release() {
    if (!joint_) return;
    if (PhysicsWorld* w = physics()) w->box2d().DestroyJoint(joint_);
    joint_ = nullptr;
}

void Joint2D::onEnable() {
    live_ = true;
    if (PhysicsWorld* w = physics()) w->jointEnabled(*this);
}

void Joint2D::onDisable() {
    live_ = false;
    if (PhysicsWorld* w = physics())
        w->runOrDefer(this, [this] {
            // This may run later than onDisable, so live_ is read again: a joint switched back on
            // in the meantime is kept.
            if (!live_) release();
        });
}

void Joint2D::onDestroy() {
    // A release still waiting from onDisable then finds joint_ null and does nothing.
    live_ = false;
    release();
}

}  // namespace engine
