/*
 * Runs the 3D scene in Bullet, using the engine's components as the source of truth. A change to
 * the set-up only raises dirty_; the next step then throws away the Bullet bodies and hinges and
 * builds them again from the live components. Each step pushes moved transforms and pending forces
 * into Bullet, advances it, copies poses and velocities of dynamic bodies back, and then reports
 * the contacts that began or ended. The synced pose kept per body tells a transform moved by code
 * from one the simulation moved, and touching_ carries the contact pairs from step to step.
 */
#include "engine/physics3d/physics_world3d.hpp"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/physics3d/box_collider3d.hpp"
#include "engine/physics3d/collision_listener3d.hpp"
#include "engine/physics3d/hinge_joint3d.hpp"
#include "engine/physics3d/rigidbody3d.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/time/time.hpp"

namespace engine {

ENGINE_SYSTEM(PhysicsWorld3D, SystemOrder::Physics3D);

namespace {

btVector3 bt(Vec3 v) {
    return {v.x, v.y, v.z};
}
Vec3 vec(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
btQuaternion bt(const Quat& q) {
    return {q.x, q.y, q.z, q.w};
}
// Quat's values start with w, while Bullet's constructor above takes w last.
Quat quat(const btQuaternion& q) {
    return {q.w(), q.x(), q.y(), q.z()};
}

// Gate for bodies, colliders and hinges alike: a component that fails it is left out of the next
// rebuild.
bool live(const Component* c) {
    return c && c->isAlive() && c->enabled() && c->gameObject()->activeInHierarchy() &&
           c->gameObject()->home() != ObjectHome::Template;
}

// Contact points this close count as touching; Bullet keeps points a little beyond that.
constexpr float kTouchDistance = 0.005f;

}  // namespace

// Owns everything handed to Bullet, which keeps only raw pointers to shapes, motion states, bodies
// and constraints. Bodies and hinges must therefore be removed from the world before they are
// freed.
struct PhysicsWorld3D::Impl {
    // Made when the first body needs it, then kept: most scenes have no 3D body, and setting up
    // Bullet's pools costs milliseconds of every start.
    struct Bullet {
        // The order matters: the world uses the four members above it, so it is built last and
        // destroyed first.
        btDefaultCollisionConfiguration config;
        btCollisionDispatcher dispatcher{&config};
        btDbvtBroadphase broadphase;
        btSequentialImpulseConstraintSolver solver;
        btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    };
    std::unique_ptr<Bullet> bullet;

    // The gravity argument counts only on the call that creates the world; later changes go
    // through setGravity.
    btDiscreteDynamicsWorld& world(Vec3 gravity) {
        if (!bullet) {
            bullet = std::make_unique<Bullet>();
            bullet->world.setGravity(bt(gravity));
        }
        return bullet->world;
    }

    // One Bullet body with the parts it points to. It lives on the heap because its address is
    // stored as the body's user pointer, and `body` is declared after `shape` and `motion` so that
    // it is destroyed before them.
    struct Body {
        Ref<Rigidbody3D> rb;  // empty for a collider standing alone
        Ref<GameObject> owner;
        bool dynamic = false;
        std::unique_ptr<btCompoundShape> shape;
        std::vector<std::unique_ptr<btBoxShape>> boxes;
        std::vector<Ref<BoxCollider3D>> colliders;  // in the shape's child order
        std::unique_ptr<btDefaultMotionState> motion;
        std::unique_ptr<btRigidBody> body;
        Vec3 syncedPosition;
        Quat syncedRotation;
        Vec3 com;  // centre of mass in the object's space: Bullet's body frame sits there
        // Turns the object's pose into that of Bullet's frame. With pos (1,0,0), com (0.5,0,0) and
        // a quarter turn about z, the offset becomes (0,0.5,0) and the frame sits at (1,0.5,0).
        btTransform pose(Vec3 pos, const Quat& rot) const {
            return btTransform(bt(rot), bt(pos + rot.rotate(com)));
        }
    };
    std::vector<std::unique_ptr<Body>> bodies;
    std::vector<std::unique_ptr<btHingeConstraint>> hinges;

    // Gives null for a null body as well, which callers use for colliders standing alone and
    // hinges pinned to the world.
    Body* find(Rigidbody3D* rb) {
        for (auto& b : bodies)
            if (rb && b->rb.get() == rb) return b.get();
        return nullptr;
    }
};

PhysicsWorld3D::PhysicsWorld3D(World& world) : world_(world), impl_(std::make_unique<Impl>()) {}

PhysicsWorld3D::~PhysicsWorld3D() {
    release();
}

void PhysicsWorld3D::setGravity(Vec3 g) {
    gravity_ = g;
    if (impl_->bullet) impl_->bullet->world.setGravity(bt(g));
    dirty_ = true;  // bodies take the world's gravity when added
}

// Only cuts the component's link; the Bullet body stays in impl_->bodies until the next release().
void PhysicsWorld3D::bodyGone(Rigidbody3D& rb) {
    rb.body_ = nullptr;
    dirty_ = true;
}

// Forgetting the touching pairs means that no exits are reported for the old scene's contacts.
void PhysicsWorld3D::sceneUnloaded() {
    release();
    touching_.clear();
    dirty_ = true;
}

// Hinges go first, since they refer to the bodies. Velocities are saved into the components so
// that a rebuild can hand them to the new bodies. touching_ is left alone, so a contact that lasts
// through a rebuild is not reported as a new one.
void PhysicsWorld3D::release() {
    btDiscreteDynamicsWorld* w = impl_->bullet ? &impl_->bullet->world : nullptr;
    if (w)
        for (auto& h : impl_->hinges) w->removeConstraint(h.get());
    impl_->hinges.clear();
    for (auto& b : impl_->bodies) {
        if (Rigidbody3D* rb = b->rb.get()) {
            rb->velocity_ = vec(b->body->getLinearVelocity());
            rb->angularVelocity_ = vec(b->body->getAngularVelocity());
            rb->body_ = nullptr;
        }
        if (w) w->removeRigidBody(b->body.get());
    }
    impl_->bodies.clear();
}

// Works in passes that depend on each other: bodies for the rigid bodies, then colliders assigned
// to them, then the Bullet objects, and last the hinges, which need both of their bodies to exist.
void PhysicsWorld3D::rebuild() {
    release();
    dirty_ = false;
    std::vector<std::unique_ptr<Impl::Body>>& bodies = impl_->bodies;
    for (auto& go : world_.objects()) {
        if (!go->isAlive()) continue;
        for (Rigidbody3D* rb : go->getComponents<Rigidbody3D>()) {
            if (!live(rb)) continue;
            auto b = std::make_unique<Impl::Body>();
            b->rb = rb;
            b->owner = go.get();
            // Anything else gets mass 0 below, which Bullet treats as immovable.
            b->dynamic = !rb->isKinematic && rb->mass > 0;
            bodies.push_back(std::move(b));
            break;  // one body per object
        }
    }
    for (auto& go : world_.objects()) {
        if (!go->isAlive()) continue;
        for (BoxCollider3D* c : go->getComponents<BoxCollider3D>()) {
            if (!live(c)) continue;
            Impl::Body* b = impl_->find(c->attachedRigidbody());
            // No entry for a rigid body: the collider gets a static body of its own, so two such
            // colliders on one object make two bodies.
            if (!b) {
                auto own = std::make_unique<Impl::Body>();
                own->owner = go.get();
                b = own.get();
                bodies.push_back(std::move(own));
            }
            b->colliders.emplace_back(c);
        }
    }
    for (auto& b : bodies) {
        Transform& t = b->owner->transform();
        Vec3 pos = t.position();
        Quat rot = t.rotation();
        b->shape = std::make_unique<btCompoundShape>();
        struct Part {
            Vec3 half, centre;
            Quat local;
        };
        std::vector<Part> parts;
        float volume = 0;
        Vec3 weighted{};
        for (auto& ref : b->colliders) {
            BoxCollider3D* c = ref.get();
            Transform& ct = c->transform();
            Vec3 s = ct.lossyScale();
            Part part;
            // Bullet's pose has no scale, so scale is worked into the box here. The absolute value
            // keeps mirrored objects valid: size 2 at scale -1 gives a half extent of 1.
            part.half = {std::fabs(c->size.x * s.x) * 0.5f, std::fabs(c->size.y * s.y) * 0.5f,
                         std::fabs(c->size.z * s.z) * 0.5f};
            part.centre = rot.inverse().rotate(ct.transformPoint(c->center) - pos);
            part.local = rot.inverse() * ct.rotation();
            // An eighth of the real volume, which cancels out in the division below. Boxes with v
            // 0.125 at x = 0 and v 0.25 at x = 3 give 0.75 / 0.375, a centroid at x = 2.
            float v = part.half.x * part.half.y * part.half.z;
            volume += v;
            weighted += part.centre * v;
            parts.push_back(part);
        }
        // Gravity acts at the body's origin, so a dynamic body's frame goes to its centroid.
        b->com = b->dynamic && volume > 0 ? weighted / volume : Vec3{};
        // Children are added in the order of b->colliders; report() relies on it to turn a child
        // index into a collider.
        for (const Part& part : parts) {
            auto box = std::make_unique<btBoxShape>(bt(part.half));
            b->shape->addChildShape(btTransform(bt(part.local), bt(part.centre - b->com)),
                                    box.get());
            b->boxes.push_back(std::move(box));
        }
        Rigidbody3D* rb = b->rb.get();
        float mass = b->dynamic ? rb->mass : 0.0f;
        btVector3 inertia(0, 0, 0);
        if (b->dynamic) {
            if (b->shape->getNumChildShapes() > 0)
                b->shape->calculateLocalInertia(mass, inertia);
            else
                inertia = btVector3(mass, mass, mass);
        }
        b->motion = std::make_unique<btDefaultMotionState>(b->pose(pos, rot));
        btRigidBody::btRigidBodyConstructionInfo info(mass, b->motion.get(), b->shape.get(),
                                                      inertia);
        b->body = std::make_unique<btRigidBody>(info);
        b->body->setUserPointer(b.get());
        if (rb) {
            // These flags must be set before addRigidBody, which reads them to choose the
            // collision group and whether to apply the world's gravity.
            if (rb->isKinematic) {
                b->body->setCollisionFlags(b->body->getCollisionFlags() |
                                           btCollisionObject::CF_KINEMATIC_OBJECT);
                b->body->setActivationState(DISABLE_DEACTIVATION);
            }
            if (!rb->useGravity) b->body->setFlags(b->body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
            b->body->setDamping(std::clamp(rb->drag, 0.0f, 1.0f),
                                std::clamp(rb->angularDrag, 0.0f, 1.0f));
            // Carries on the motion saved by release(), so a rebuild does not stop a moving body.
            if (b->dynamic) {
                b->body->setLinearVelocity(bt(rb->velocity_));
                b->body->setAngularVelocity(bt(rb->angularVelocity_));
            }
            rb->body_ = b->body.get();
        }
        impl_->world(gravity_).addRigidBody(b->body.get());
        if (rb && !rb->useGravity) b->body->setGravity(btVector3(0, 0, 0));
        // Without this the preStep() that called the rebuild would take the new body for a moved
        // one.
        b->syncedPosition = pos;
        b->syncedRotation = rot;
    }
    for (auto& go : world_.objects()) {
        if (!go->isAlive()) continue;
        for (HingeJoint3D* j : go->getComponents<HingeJoint3D>()) {
            if (!live(j)) continue;
            // A hinge on an object without a live body is skipped.
            Impl::Body* a = impl_->find(go->getComponent<Rigidbody3D>());
            if (!a) continue;
            Transform& jt = j->transform();
            Vec3 anchor = jt.transformPoint(j->anchor);
            Vec3 axis = jt.transformDirection(j->axis).normalized();
            auto local = [&](Impl::Body* b, Vec3& p, Vec3& ax) {
                Transform& bt_ = b->owner->transform();
                Quat inv = bt_.rotation().inverse();
                // Into the body's frame, measured from its centre of mass: an anchor at x = 3 on
                // an unrotated body at x = 1 with com x = 0.5 gives 1.5.
                p = inv.rotate(anchor - bt_.position()) - b->com;
                ax = inv.rotate(axis);
            };
            Vec3 pa, axa;
            local(a, pa, axa);
            std::unique_ptr<btHingeConstraint> h;
            if (Impl::Body* b = impl_->find(j->connectedBody.get())) {
                Vec3 pb, axb;
                local(b, pb, axb);
                h = std::make_unique<btHingeConstraint>(*a->body, *b->body, bt(pa), bt(pb), bt(axa),
                                                        bt(axb));
            } else {
                h = std::make_unique<btHingeConstraint>(*a->body, bt(pa), bt(axa));
            }
            // The `true` turns off collisions between the two linked bodies, which often overlap
            // at the hinge.
            impl_->world(gravity_).addConstraint(h.get(), true);
            impl_->hinges.push_back(std::move(h));
        }
    }
}

void PhysicsWorld3D::preStep() {
    if (dirty_) rebuild();
    for (auto& b : impl_->bodies) {
        if (!b->owner) continue;
        Transform& t = b->owner->transform();
        Vec3 pos = t.position();
        Quat rot = t.rotation();
        // Squared distance, so the limit is a move of about 1e-6 units; smaller differences count
        // as rounding.
        bool moved = Vec3::dot(pos - b->syncedPosition, pos - b->syncedPosition) > 1e-12f ||
                     std::fabs(rot.w - b->syncedRotation.w) +
                             std::fabs(rot.x - b->syncedRotation.x) +
                             std::fabs(rot.y - b->syncedRotation.y) +
                             std::fabs(rot.z - b->syncedRotation.z) >
                         1e-6f;
        if (moved) {
            // Both copies need the new pose: Bullet reads kinematic bodies from the motion state,
            // and postStep() reads it for dynamic ones. Velocity is kept.
            btTransform pose = b->pose(pos, rot);
            b->body->setWorldTransform(pose);
            b->motion->setWorldTransform(pose);
            b->body->activate(true);
            b->syncedPosition = pos;
            b->syncedRotation = rot;
        }
        Rigidbody3D* rb = b->rb.get();
        if (!rb || !b->dynamic) continue;
        // A zero force must not wake a sleeping body. A real one has to, as Bullet does not move
        // bodies that sleep.
        if (Vec3::dot(rb->pendingForce_, rb->pendingForce_) > 0) {
            b->body->activate(true);
            b->body->applyCentralForce(bt(rb->pendingForce_));
        }
        rb->pendingForce_ = {};
    }
}

void PhysicsWorld3D::postStep() {
    for (auto& b : impl_->bodies) {
        Rigidbody3D* rb = b->rb.get();
        if (!rb || !b->dynamic || !b->owner) continue;
        btTransform pose;
        b->motion->getWorldTransform(pose);
        Transform& t = b->owner->transform();
        Quat rot = quat(pose.getRotation());
        // Undoes Body::pose(): a frame at (2,1,0) with com (0.5,0,0) and no rotation puts the
        // object at (1.5,1,0).
        t.setPosition(vec(pose.getOrigin()) - rot.rotate(b->com));
        t.setRotation(rot);
        // Read back rather than reused, because the transform may return slightly different values
        // than were set, and preStep() compares against what it reads.
        b->syncedPosition = t.position();
        b->syncedRotation = t.rotation();
        rb->velocity_ = vec(b->body->getLinearVelocity());
        rb->angularVelocity_ = vec(b->body->getAngularVelocity());
    }
}

namespace {

void deliver(GameObject* target, const Collision3D& col, bool enter) {
    if (!target || !target->isAlive() || !target->activeInHierarchy()) return;
    // Works on a copy of the list, as a listener may add or remove components while being called.
    // Each reference and the other collider are checked again before each call.
    std::vector<Ref<Component>> comps;
    for (auto& c : target->components()) comps.emplace_back(c.get());
    for (auto& r : comps) {
        auto* l = dynamic_cast<CollisionListener3D*>(r.get());
        if (!l || !col.collider) continue;
        if (enter)
            l->onCollisionEnter3D(col);
        else
            l->onCollisionExit3D(col);
    }
}

Collision3D about(BoxCollider3D* other, BoxCollider3D* own, int points) {
    Collision3D c;
    c.collider = other;
    c.colliderObject = other->gameObject();
    Rigidbody3D* rb = other->attachedRigidbody();
    c.rigidbody = rb;
    c.bodyObject = rb ? rb->gameObject() : other->gameObject();
    c.ownCollider = own;
    c.contactCount = points;
    return c;
}

// Tells one side about the other: first the collider's own object, then its body's object if that
// is a different one, so neither hears twice.
void reportTo(BoxCollider3D* self, BoxCollider3D* other, int points, bool enter) {
    Collision3D col = about(other, self, points);
    GameObject* own = self->gameObject();
    Rigidbody3D* rb = self->attachedRigidbody();
    GameObject* bodyObj = rb ? rb->gameObject() : own;
    deliver(own, col, enter);
    if (bodyObj != own) deliver(bodyObj, col, enter);
}

}  // namespace

void PhysicsWorld3D::report() {
    // Keyed by the two instance ids, smaller first, so that points found in either order count for
    // one pair: ids 12 and 7 give the key (7, 12).
    std::map<std::pair<std::int64_t, std::int64_t>,
             std::pair<std::pair<Ref<BoxCollider3D>, Ref<BoxCollider3D>>, int>>
        now;
    btDispatcher* d = impl_->world(gravity_).getDispatcher();
    for (int i = 0; i < d->getNumManifolds(); ++i) {
        btPersistentManifold* m = d->getManifoldByIndexInternal(i);
        auto* ba = static_cast<Impl::Body*>(m->getBody0()->getUserPointer());
        auto* bb = static_cast<Impl::Body*>(m->getBody1()->getUserPointer());
        // Also guarantees that pick() below has a collider at index 0 to fall back on.
        if (!ba || !bb || ba->colliders.empty() || bb->colliders.empty()) continue;
        for (int p = 0; p < m->getNumContacts(); ++p) {
            const btManifoldPoint& pt = m->getContactPoint(p);
            if (pt.getDistance() > kTouchDistance) continue;
            auto pick = [](Impl::Body* b, int index) {
                size_t k = index >= 0 && static_cast<size_t>(index) < b->colliders.size()
                               ? static_cast<size_t>(index)
                               : 0;
                return b->colliders[k].get();
            };
            BoxCollider3D* ca = pick(ba, pt.m_index0);
            BoxCollider3D* cb = pick(bb, pt.m_index1);
            if (!ca || !cb) continue;
            if (ca->instanceId() > cb->instanceId()) std::swap(ca, cb);
            auto& entry = now[{ca->instanceId(), cb->instanceId()}];
            entry.first = {ca, cb};
            entry.second++;
        }
    }
    // Both lists and touching_ are complete before the first listener runs, so a callback that
    // changes the world cannot disturb the loops below.
    std::vector<std::pair<std::pair<Ref<BoxCollider3D>, Ref<BoxCollider3D>>, int>> enters;
    for (auto& [key, value] : now)
        if (!touching_.count(key)) enters.push_back(value);
    std::vector<std::pair<Ref<BoxCollider3D>, Ref<BoxCollider3D>>> exits;
    for (auto& [key, pair] : touching_)
        if (!now.count(key)) exits.push_back(pair);
    touching_.clear();
    for (auto& [key, value] : now) touching_[key] = value.first;
    for (auto& [pair, points] : enters) {
        if (pair.first && pair.second) reportTo(pair.first.get(), pair.second.get(), points, true);
        // Checked again, since the first call may have destroyed either collider.
        if (pair.first && pair.second) reportTo(pair.second.get(), pair.first.get(), points, true);
    }
    // A pair that lost a collider just ends; exits need both.
    for (auto& [a, b] : exits) {
        if (a && b) reportTo(a.get(), b.get(), 0, false);
        if (a && b) reportTo(b.get(), a.get(), 0, false);
    }
}

// preStep() comes before the empty check because it does the rebuild that fills the list. With no
// bodies the function returns before world() would create Bullet.
void PhysicsWorld3D::physicsStep(float dt) {
    preStep();
    if (impl_->bodies.empty()) return;
    // Zero substeps makes Bullet advance once by exactly dt, without saving up time or
    // interpolating poses.
    impl_->world(gravity_).stepSimulation(dt, 0, dt);
    ++steps_;
    postStep();
    report();
}

}  // namespace engine
