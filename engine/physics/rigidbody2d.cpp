/*
 * Keeps a rigid body's settings on the component and mirrors them to a Box2D body while there is
 * one. Setters store the value first and pass it on second, so what is set early reaches the body
 * when ensureBody makes it. Changes of type and of the enabled state go through the world's
 * runOrDefer, while forces pile up here until the world's step flushes them. Disabling switches
 * the body off but keeps it; destroying the component releases it for good. Angles are in degrees
 * here and in radians in Box2D.
 */
#include "engine/physics/rigidbody2d.hpp"

#include <box2d/box2d.h>

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/core/debug_log.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/scene/component_registry.hpp"
#include "engine/scene/enum_codec.hpp"
#include "engine/scene/world.hpp"

namespace engine {
namespace {

// Anything but Static and Kinematic becomes dynamic.
b2BodyType toBox2d(RigidbodyType2D t) {
    switch (t) {
        case RigidbodyType2D::Static:
            return b2_staticBody;
        case RigidbodyType2D::Kinematic:
            return b2_kinematicBody;
        default:
            return b2_dynamicBody;
    }
}

// The body's enums in scene data: the number or the name, without regard to case.
constexpr std::pair<std::string_view, RigidbodyType2D> kBodyTypes[] = {
    {"Dynamic", RigidbodyType2D::Dynamic},
    {"Kinematic", RigidbodyType2D::Kinematic},
    {"Static", RigidbodyType2D::Static}};
constexpr EnumSpelling<RigidbodyType2D> kBodyType{
    .names = kBodyTypes, .numbers = EnumNumbers::Whole, .anyCase = true, .expected = "bad value "};

constexpr std::pair<std::string_view, CollisionDetectionMode2D> kDetectionModes[] = {
    {"Discrete", CollisionDetectionMode2D::Discrete},
    {"Continuous", CollisionDetectionMode2D::Continuous}};
constexpr EnumSpelling<CollisionDetectionMode2D> kDetectionMode{.names = kDetectionModes,
                                                                .numbers = EnumNumbers::Whole,
                                                                .anyCase = true,
                                                                .expected = "bad value "};

constexpr std::pair<std::string_view, RigidbodyConstraints2D> kConstraintNames[] = {
    {"None", RigidbodyConstraints2D::None},
    {"FreezePositionX", RigidbodyConstraints2D::FreezePositionX},
    {"FreezePositionY", RigidbodyConstraints2D::FreezePositionY},
    {"FreezePosition", RigidbodyConstraints2D::FreezePosition},
    {"FreezeRotation", RigidbodyConstraints2D::FreezeRotation},
    {"FreezeAll", RigidbodyConstraints2D::FreezeAll}};
constexpr EnumSpelling<RigidbodyConstraints2D> kConstraint{.names = kConstraintNames,
                                                           .numbers = EnumNumbers::Whole,
                                                           .anyCase = true,
                                                           .expected = "bad value "};

}  // namespace

bool FieldCodec<RigidbodyType2D>::read(RigidbodyType2D& v, const nlohmann::json& j,
                                       LoadContext& ctx) {
    return readEnum(v, j, ctx, kBodyType);
}

bool FieldCodec<CollisionDetectionMode2D>::read(CollisionDetectionMode2D& v,
                                                const nlohmann::json& j, LoadContext& ctx) {
    return readEnum(v, j, ctx, kDetectionMode);
}

// One flag's name or number, a list of them, or the whole mask as a number.
bool FieldCodec<RigidbodyConstraints2D>::read(RigidbodyConstraints2D& v, const nlohmann::json& j,
                                              LoadContext& ctx) {
    if (j.is_number_integer()) {
        // Any mix of the three flags. Read whole, so that no huge number wraps onto a mask
        // (one past the int64 range reads negative and is refused too).
        const std::int64_t n = j.get<std::int64_t>();
        if (n < 0 || n > 7) {
            ctx.error("bad value " + j.dump());
            return false;
        }
        v = static_cast<RigidbodyConstraints2D>(n);
        return true;
    }
    if (j.is_array()) {
        // Gathered in a local, so that one bad element leaves v unchanged. An empty list gives
        // None.
        RigidbodyConstraints2D all = RigidbodyConstraints2D::None;
        for (auto& e : j) {
            RigidbodyConstraints2D one;
            if (!readEnum(one, e, ctx, kConstraint)) return false;
            all = all | one;
        }
        v = all;
        return true;
    }
    return readEnum(v, j, ctx, kConstraint);
}

ENGINE_COMPONENT(Rigidbody2D) {
    type.property("bodyType", &Rigidbody2D::bodyType, &Rigidbody2D::setBodyType)
        .property("isKinematic", &Rigidbody2D::isKinematic, &Rigidbody2D::setIsKinematic)
        .property(
            "mass", &Rigidbody2D::explicitMass, &Rigidbody2D::setExplicitMass,
            +[](float& m, std::string& why) {
                // The isfinite test refuses infinity, which the comparison alone would let
                // through.
                if (m > 0 && std::isfinite(m)) return true;
                why = "mass must be above 0, got " + std::to_string(m) +
                      "; the body's mass comes from its area";
                return false;
            })
        .property("gravityScale", &Rigidbody2D::gravityScale, &Rigidbody2D::setGravityScale)
        .property("linearDrag", &Rigidbody2D::linearDrag, &Rigidbody2D::setLinearDrag)
        .property("angularDrag", &Rigidbody2D::angularDrag, &Rigidbody2D::setAngularDrag)
        .property("constraints", &Rigidbody2D::constraints, &Rigidbody2D::setConstraints)
        .property("collisionDetectionMode", &Rigidbody2D::collisionDetectionMode,
                  &Rigidbody2D::setCollisionDetectionMode)
        .property("simulated", &Rigidbody2D::simulated, &Rigidbody2D::setSimulated)
        .property("velocity", &Rigidbody2D::velocity, &Rigidbody2D::setVelocity)
        .property("angularVelocity", &Rigidbody2D::angularVelocity,
                  &Rigidbody2D::setAngularVelocity);
}

// Covers a component that goes without onDestroy; after onDestroy the body is already null and
// this does nothing more.
Rigidbody2D::~Rigidbody2D() {
    releaseBody();
}

// Null without a world or a physics system in it, so callers test the result.
PhysicsWorld* Rigidbody2D::physics() const {
    World* w = Component::world();
    return w ? w->system<PhysicsWorld>() : nullptr;
}

b2Body* Rigidbody2D::ensureBody() {
    // Makes the body at most once. After releaseBody this returns null, so that no late call
    // brings a body back for a component on its way out.
    if (body_ || released_) return body_;
    PhysicsWorld* w = physics();
    if (!w || !gameObject()) return nullptr;
    Transform& t = transform();
    Vec3 p = t.position();
    float a = t.eulerAngles().z;
    b2BodyDef def;
    def.type = toBox2d(bodyType_);
    def.position.Set(p.x, p.y);
    def.angle = a * kDeg2Rad;
    // Velocities set before there was a body start it off.
    def.linearVelocity.Set(velocity_.x, velocity_.y);
    def.angularVelocity = angularVelocity_ * kDeg2Rad;
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    def.enabled = simulated_ && gameObject()->activeInHierarchy();
    body_ = w->box2d().CreateBody(&def);
    // Noted as synced, so that the next syncTransforms does not take the new body for one moved by
    // code.
    syncedPosition_ = p.xy();
    syncedAngle_ = a;
    applySettings();
    w->bodyCreated(*this);
    return body_;
}

void Rigidbody2D::releaseBody() {
    released_ = true;  // for good: this runs as the component goes
    if (!body_) return;
    if (PhysicsWorld* w = physics()) w->bodyDestroyed(*this);
    // Needed for the case where no physics world is left to clear it.
    body_ = nullptr;
}

void Rigidbody2D::applySettings() {
    if (!body_) return;
    body_->SetGravityScale(gravityScale_);
    // Negative damping would speed the body up, so Box2D gets 0 at the least while the field keeps
    // the value given.
    body_->SetLinearDamping(std::max(0.0f, linearDrag_));
    body_->SetAngularDamping(std::max(0.0f, angularDrag_));
    body_->SetFixedRotation(freezeRotation());
    // Box2D already sweeps dynamic bodies against static ones; the bullet flag adds the sweep
    // against other dynamic bodies, so that fast ones do not pass through each other.
    body_->SetBullet(detection_ == CollisionDetectionMode2D::Continuous);
    // Last, because SetFixedRotation can reset the mass to that of the fixtures.
    applyMass();
}

// Starts from the fixtures' densities each time, so repeated calls do not pile up scaling. An
// explicit mass scales the rotational inertia by the same ratio, as a change of density would:
// with 2 from the shapes and 6 explicit, the inertia is multiplied by 3. An explicitMass_ of 0
// stands for the mass of the shapes.
void Rigidbody2D::applyMass() {
    if (!body_ || body_->GetType() != b2_dynamicBody) return;
    body_->ResetMassData();
    if (explicitMass_ <= 0) return;
    b2MassData md;
    body_->GetMassData(&md);
    float fromShapes = 0;
    for (b2Fixture* f = body_->GetFixtureList(); f; f = f->GetNext()) {
        b2MassData fm;
        f->GetMassData(&fm);
        fromShapes += fm.mass;
    }
    // The ratio makes sense only if the fixtures bring mass of their own.
    if (fromShapes > 0) {
        md.I *= explicitMass_ / md.mass;
    } else {
        // With no mass from shapes the body becomes a point mass at its origin; an inertia of 0
        // means torques do not turn it.
        md.center.SetZero();
        md.I = 0;
    }
    md.mass = explicitMass_;
    body_->SetMassData(&md);
}

void Rigidbody2D::applyType() {
    if (!body_) return;
    b2BodyType t = toBox2d(bodyType_);
    if (body_->GetType() == t) return;
    body_->SetType(t);
    // SetType drops the body's contacts and its mass; both come back here: moving the body
    // in place makes Box2D look for its contacts again at the start of the next step.
    body_->SetTransform(body_->GetPosition(), body_->GetAngle());
    applyMass();
    if (t != b2_staticBody) body_->SetAwake(true);
}

void Rigidbody2D::applyEnabled() {
    if (!body_) return;
    // Both switches must be on. They are read when this runs, not when it was asked for, so
    // turning a body off and on within one report pass ends in the last state.
    bool on = simulated_ && live_;
    if (body_->IsEnabled() != on) body_->SetEnabled(on);
}

void Rigidbody2D::setBodyType(RigidbodyType2D t) {
    if (bodyType_ == t) return;
    // The component answers with the new type at once, even if the body's own change has to wait
    // for the report pass to end.
    bodyType_ = t;
    if (PhysicsWorld* w = physics(); w && body_) w->runOrDefer(this, [this] { applyType(); });
}

// False only undoes Kinematic: a static body stays static and does not start to fall.
void Rigidbody2D::setIsKinematic(bool k) {
    if (k)
        setBodyType(RigidbodyType2D::Kinematic);
    else if (bodyType_ == RigidbodyType2D::Kinematic)
        setBodyType(RigidbodyType2D::Dynamic);
}

float Rigidbody2D::mass() const {
    if (explicitMass_ > 0) return explicitMass_;
    if (body_) {
        // Box2D gives 0 as the mass of static and kinematic bodies, so for those the fixtures are
        // added up. With nothing to add up the answer is 1.
        if (body_->GetType() == b2_dynamicBody) return body_->GetMass();
        float m = 0;
        for (const b2Fixture* f = body_->GetFixtureList(); f; f = f->GetNext()) {
            b2MassData fm;
            f->GetMassData(&fm);
            m += fm.mass;
        }
        if (m > 0) return m;
    }
    return 1;
}

void Rigidbody2D::setMass(float m) {
    // The negated test catches NaN as well. A refused value becomes a tiny mass instead of 0,
    // because 0 would switch to the mass of the shapes.
    if (!(m > 0)) {
        world()->log().warning("Rigidbody2D mass must be above 0, got " + std::to_string(m));
        m = 1e-4f;
    }
    setExplicitMass(m);
}

void Rigidbody2D::setExplicitMass(float m) {
    // Zero, negative and NaN values all end as 0, the sign for automatic mass.
    explicitMass_ = m > 0 ? m : 0;
    if (body_) applyMass();
}

// Switching automatic mass off pins the present mass as the explicit one; a mass already explicit
// is kept.
void Rigidbody2D::setUseAutoMass(bool on) {
    if (on)
        setExplicitMass(0);
    else if (explicitMass_ <= 0)
        setExplicitMass(mass());
}

void Rigidbody2D::setGravityScale(float g) {
    gravityScale_ = g;
    if (body_) body_->SetGravityScale(g);
}

void Rigidbody2D::setLinearDrag(float d) {
    linearDrag_ = d;
    if (body_) body_->SetLinearDamping(std::max(0.0f, d));
}

void Rigidbody2D::setAngularDrag(float d) {
    angularDrag_ = d;
    if (body_) body_->SetAngularDamping(std::max(0.0f, d));
}

void Rigidbody2D::setConstraints(RigidbodyConstraints2D c) {
    constraints_ = c;
    if (!body_) return;
    // Only rotation is handed to Box2D. The position flags are read from constraints_ by the world
    // in each step, and changing the rotation lock can reset the mass, hence the applyMass after
    // it.
    body_->SetFixedRotation(freezeRotation());
    applyMass();
}

void Rigidbody2D::setFreezeRotation(bool on) {
    int c = static_cast<int>(constraints_);
    int f = static_cast<int>(RigidbodyConstraints2D::FreezeRotation);
    setConstraints(static_cast<RigidbodyConstraints2D>(on ? (c | f) : (c & ~f)));
}

void Rigidbody2D::setCollisionDetectionMode(CollisionDetectionMode2D m) {
    detection_ = m;
    if (body_) body_->SetBullet(m == CollisionDetectionMode2D::Continuous);
}

void Rigidbody2D::setSimulated(bool on) {
    if (simulated_ == on) return;
    simulated_ = on;
    if (PhysicsWorld* w = physics(); w && body_) w->runOrDefer(this, [this] { applyEnabled(); });
}

Vec2 Rigidbody2D::velocity() const {
    // The stored value is the one last set. Once a body exists, the speed comes from it, since the
    // solver changes it.
    if (!body_) return velocity_;
    b2Vec2 v = body_->GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody2D::setVelocity(Vec2 v) {
    velocity_ = v;
    if (body_) body_->SetLinearVelocity({v.x, v.y});
}

float Rigidbody2D::angularVelocity() const {
    return body_ ? body_->GetAngularVelocity() * kRad2Deg : angularVelocity_;
}

void Rigidbody2D::setAngularVelocity(float w) {
    angularVelocity_ = w;
    if (body_) body_->SetAngularVelocity(w * kDeg2Rad);
}

Vec2 Rigidbody2D::position() const {
    // With a body this is the simulated position, which lags behind a transform moved by code
    // until the next sync.
    if (!body_) return gameObject() ? transform().position().xy() : Vec2{};
    b2Vec2 p = body_->GetPosition();
    return {p.x, p.y};
}

float Rigidbody2D::rotation() const {
    if (!body_) return gameObject() ? transform().eulerAngles().z : 0;
    return body_->GetAngle() * kRad2Deg;
}

Vec2 Rigidbody2D::worldCenterOfMass() const {
    if (!body_) return position();
    b2Vec2 c = body_->GetWorldCenter();
    return {c.x, c.y};
}

// Only adds up; nothing reaches Box2D before the next step. Calls with (1, 0) and (2, 0) arrive as
// one force of (3, 0).
void Rigidbody2D::addForce(Vec2 f, ForceMode2D mode) {
    if (mode == ForceMode2D::Force)
        pendingForce_ += f;
    else
        pendingImpulse_ += f;
    listForces();
}

// Turns f from the body's axes to the world's with the rotation at the time of the call, not of
// the step. At 90 degrees, (1, 0) becomes (0, 1).
void Rigidbody2D::addRelativeForce(Vec2 f, ForceMode2D mode) {
    float a = rotation() * kDeg2Rad;
    float c = std::cos(a), s = std::sin(a);
    addForce({c * f.x - s * f.y, s * f.x + c * f.y}, mode);
}

void Rigidbody2D::addForceAtPosition(Vec2 f, Vec2 p, ForceMode2D mode) {
    // Kept one by one, because the turning effect depends on the point and a plain sum would lose
    // it.
    if (mode == ForceMode2D::Force)
        pendingPointForces_.push_back({f, p});
    else
        pendingPointImpulses_.push_back({f, p});
    listForces();
}

void Rigidbody2D::addTorque(float torque, ForceMode2D mode) {
    if (mode == ForceMode2D::Force)
        pendingTorque_ += torque;
    else
        pendingAngularImpulse_ += torque;
    listForces();
}

void Rigidbody2D::listForces() {
    // One listing per step is enough. Without a body the forces wait here, and bodyCreated lists
    // them.
    if (forcesListed_ || !body_) return;
    if (PhysicsWorld* w = physics()) w->forcesAdded(*this);
}

void Rigidbody2D::flushForces() {
    b2Body* b = body_;
    if (b && b->GetType() == b2_dynamicBody && b->IsEnabled()) {
        // A sleeping body only takes a force when woken with it.
        if (pendingForce_ != Vec2{})
            b->ApplyForceToCenter({pendingForce_.x, pendingForce_.y}, true);
        if (pendingTorque_ != 0) b->ApplyTorque(pendingTorque_, true);
        for (auto& pf : pendingPointForces_)
            b->ApplyForce({pf.force.x, pf.force.y}, {pf.point.x, pf.point.y}, true);
        if (pendingImpulse_ != Vec2{})
            b->ApplyLinearImpulseToCenter({pendingImpulse_.x, pendingImpulse_.y}, true);
        if (pendingAngularImpulse_ != 0) b->ApplyAngularImpulse(pendingAngularImpulse_, true);
        for (auto& pi : pendingPointImpulses_)
            b->ApplyLinearImpulse({pi.force.x, pi.force.y}, {pi.point.x, pi.point.y}, true);
    }
    // Cleared even when nothing was applied, so that a force given to a static, kinematic or
    // disabled body is dropped and does not strike steps later.
    pendingForce_ = pendingImpulse_ = Vec2{};
    pendingTorque_ = pendingAngularImpulse_ = 0;
    pendingPointForces_.clear();
    pendingPointImpulses_.clear();
}

void Rigidbody2D::wakeUp() {
    if (body_) body_->SetAwake(true);
}

void Rigidbody2D::sleep() {
    if (body_) body_->SetAwake(false);
}

bool Rigidbody2D::isAwake() const {
    return body_ && body_->IsAwake();
}

void Rigidbody2D::onEnable() {
    live_ = true;
    PhysicsWorld* w = physics();
    if (!w) return;
    // A new body gets its enabled state in ensureBody; only one kept from an earlier enabling has
    // to be switched on.
    bool made = body_ == nullptr;
    ensureBody();
    if (!made) w->runOrDefer(this, [this] { applyEnabled(); });
    // Colliders below may hang on a body further up or on their own. They move to this one, which
    // therefore has to exist by now.
    w->rehomeBelow(gameObject());
}

void Rigidbody2D::onDisable() {
    live_ = false;
    // The body is switched off, not destroyed, so its fixtures and settings are still there at the
    // next onEnable.
    if (PhysicsWorld* w = physics(); w && body_) w->runOrDefer(this, [this] { applyEnabled(); });
}

void Rigidbody2D::onDestroy() {
    releaseBody();
}

}  // namespace engine
