#include "engine/physics/physics_world.hpp"

#include <box2d/box2d.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>

#include "engine/core/debug_log.hpp"
#include "engine/physics/collider2d.hpp"
#include "engine/physics/collision2d.hpp"
#include "engine/physics/joint2d.hpp"
#include "engine/physics/polygon_decomposer.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "engine/scene/game_object.hpp"

namespace engine {

ENGINE_SYSTEM(PhysicsWorld, SystemOrder::Physics);

namespace {

using PairKey = std::pair<std::int64_t, std::int64_t>;

Collider2D* colliderOf(b2Fixture* f) {
    return reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
}

float angleGap(float a, float b) {
    float d = std::fmod(std::fabs(a - b), 360.0f);
    return std::min(d, 360.0f - d);
}

Vec2 rotate(Vec2 v, float degrees) {
    float r = degrees * kDeg2Rad, c = std::cos(r), s = std::sin(r);
    return {c * v.x - s * v.y, s * v.x + c * v.y};
}

// A convex piece Box2D accepts: its own welding leaves at least three hull points and an area.
bool acceptable(const std::vector<Vec2>& pts, std::vector<b2Vec2>& out) {
    std::vector<Vec2> welded;
    const float weld = 0.5f * b2_linearSlop;
    for (Vec2 p : pts) {
        bool near = false;
        for (Vec2 q : welded) near = near || (p - q).sqrLength() < weld * weld;
        if (!near) welded.push_back(p);
    }
    std::vector<Vec2> hull = PolygonDecomposer::convexHull(welded);
    if (hull.size() < 3 || hull.size() > static_cast<size_t>(b2_maxPolygonVertices)) return false;
    if (PolygonDecomposer::signedArea(hull) < 1e-5f) return false;
    out.clear();
    for (Vec2 p : hull) out.push_back({p.x, p.y});
    return true;
}

}  // namespace

struct PhysicsWorld::PairState {
    Ref<Collider2D> a, b;  // a has the lower instance id
    bool trigger = false;
    struct Point {
        Vec2 point, normal;  // normal from a toward b
        float normalImpulse = 0, tangentImpulse = 0;
    };
    std::vector<Point> points;
};

struct PhysicsWorld::Impl : public b2ContactListener,
                            public b2ContactFilter,
                            public b2DestructionListener,
                            public b2QueryCallback,
                            public b2RayCastCallback {
    b2World world{b2Vec2(0.0f, -9.81f)};
    b2Body* ground = nullptr;
    struct Impulses {
        std::array<float, b2_maxManifoldPoints> normal{}, tangent{};
    };
    std::unordered_map<const b2Contact*, Impulses> impulses;
    std::map<PairKey, PairState> touching;
    std::vector<Joint2D*> goneJoints;
    // Query state.
    std::vector<b2Fixture*> found;
    b2Fixture* rayFixture = nullptr;
    b2Vec2 rayPoint, rayNormal;
    float rayFraction = 1;

    PhysicsWorld& owner;

    explicit Impl(PhysicsWorld& w) : owner(w) {
        world.SetContactListener(this);
        world.SetContactFilter(this);
        world.SetDestructionListener(this);
        b2BodyDef def;
        ground = world.CreateBody(&def);
    }

    void PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) override {
        Impulses& r = impulses[contact];
        for (int i = 0; i < impulse->count && i < b2_maxManifoldPoints; ++i) {
            r.normal[i] += impulse->normalImpulses[i];
            r.tangent[i] += impulse->tangentImpulses[i];
        }
    }
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        Collider2D* ca = colliderOf(a);
        Collider2D* cb = colliderOf(b);
        if (!ca || !cb || !ca->isLive() || !cb->isLive()) return false;
        if (!owner.layersCollide(ca->gameObject()->layer(), cb->gameObject()->layer()))
            return false;
        return b2ContactFilter::ShouldCollide(a, b);
    }
    void SayGoodbye(b2Joint* joint) override {
        if (auto* j = reinterpret_cast<Joint2D*>(joint->GetUserData().pointer))
            goneJoints.push_back(j);
    }
    void SayGoodbye(b2Fixture*) override {}
    bool ReportFixture(b2Fixture* f) override {
        found.push_back(f);
        return true;
    }
    float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal,
                        float fraction) override {
        Collider2D* c = colliderOf(f);
        if (!c || !c->isLive()) return -1;
        rayFixture = f;
        rayPoint = point;
        rayNormal = normal;
        rayFraction = fraction;
        return fraction;
    }
};

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(engine), impl_(std::make_unique<Impl>(*this)) {
    layerMasks_.fill(0xffffffffu);
}

void PhysicsWorld::setLayerCollision(int a, int b, bool collide) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        DebugLog::warning("physics layers run from 0 to 31, got " + std::to_string(a) + " and " +
                          std::to_string(b));
        return;
    }
    auto set = [&](int x, int y) {
        if (collide)
            layerMasks_[x] |= 1u << y;
        else
            layerMasks_[x] &= ~(1u << y);
    };
    set(a, b);
    set(b, a);
    for (auto& r : colliders_)
        if (Collider2D* c = r.get()) refilter(*c);
}

bool PhysicsWorld::layersCollide(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) return true;
    return (layerMasks_[a] >> b) & 1u;
}

PhysicsWorld::~PhysicsWorld() {
    // Components that outlive the world must not reach into it.
    for (auto& r : bodies_)
        if (Rigidbody2D* rb = r.get()) rb->body_ = nullptr;
    for (auto& r : colliders_)
        if (Collider2D* c = r.get()) {
            c->body_ = c->ownBody_ = nullptr;
            c->fixtures_.clear();
            c->registered_ = false;
        }
    for (auto& r : joints_)
        if (Joint2D* j = r.get()) j->joint_ = nullptr;
}

PhysicsWorld* PhysicsWorld::current() {
    Engine* e = Engine::instance();
    return e ? e->system<PhysicsWorld>() : nullptr;
}

b2World& PhysicsWorld::box2d() {
    return impl_->world;
}
b2Body* PhysicsWorld::groundBody() {
    return impl_->ground;
}

Vec2 PhysicsWorld::gravity() const {
    b2Vec2 g = impl_->world.GetGravity();
    return {g.x, g.y};
}

void PhysicsWorld::setGravity(Vec2 g) {
    impl_->world.SetGravity({g.x, g.y});
}

void PhysicsWorld::runOrDefer(const Object* owner, std::function<void()> fn) {
    if (!reporting_) {
        fn();
        return;
    }
    deferred_.emplace_back(Ref<Object>(const_cast<Object*>(owner)), std::move(fn));
}

// --- bodies and colliders ------------------------------------------------------------------

void PhysicsWorld::bodyCreated(Rigidbody2D& rb) {
    bodies_.emplace_back(&rb);
}

void PhysicsWorld::bodyDestroyed(Rigidbody2D& rb) {
    b2Body* body = rb.body_;
    if (!body) return;
    std::vector<Collider2D*> riders;
    for (auto& r : colliders_)
        if (Collider2D* c = r.get(); c && c->body_ == body) riders.push_back(c);
    for (Collider2D* c : riders) {
        c->fixtures_.clear();  // they go with the body
        c->body_ = nullptr;
        c->attached_.reset();
    }
    impl_->world.DestroyBody(body);
    rb.body_ = nullptr;
    for (Joint2D* j : impl_->goneJoints) j->joint_ = nullptr;
    impl_->goneJoints.clear();
    for (Collider2D* c : riders)
        if (c->isAlive() && c->live_) buildCollider(*c);
}

void PhysicsWorld::destroyFixtures(Collider2D& c) {
    if (c.body_) {
        for (b2Fixture* f : c.fixtures_) c.body_->DestroyFixture(f);
        Rigidbody2D* rb = c.attached_.get();
        if (rb && rb->body_ == c.body_) rb->applyMass();
    }
    c.fixtures_.clear();
    if (c.ownBody_) impl_->world.DestroyBody(c.ownBody_);
    c.ownBody_ = nullptr;
    c.body_ = nullptr;
    c.attached_.reset();
}

void PhysicsWorld::buildCollider(Collider2D& c) {
    destroyFixtures(c);
    GameObject* go = c.gameObject();
    if (!go) return;
    Rigidbody2D* rb = go->getComponentInParent<Rigidbody2D>();
    b2Body* body = rb ? rb->ensureBody() : nullptr;
    if (!c.fixtures_.empty()) return;  // built meanwhile, while the body was made
    Transform& ct = go->transform();
    Vec3 cp = ct.position();
    float ca = ct.eulerAngles().z;
    Vec2 basePos;
    float baseAngle;
    if (body) {
        Transform& bt = rb->transform();
        basePos = bt.position().xy();
        baseAngle = bt.eulerAngles().z;
        c.attached_ = rb;
    } else {
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position.Set(cp.x, cp.y);
        def.angle = ca * kDeg2Rad;
        c.ownBody_ = impl_->world.CreateBody(&def);
        body = c.ownBody_;
        basePos = cp.xy();
        baseAngle = ca;
        c.syncedPosition_ = basePos;
        c.syncedAngle_ = ca;
    }
    c.body_ = body;
    c.builtOffset_ = rotate(cp.xy() - basePos, -baseAngle);
    c.builtAngle_ = ca - baseAngle;
    c.builtScale_ = ct.lossyScale();

    auto toBody = [&](Vec2 local) {
        Vec3 w = ct.transformPoint(Vec3(local));
        return rotate(w.xy() - basePos, -baseAngle);
    };
    ColliderShape shape = c.localShape();
    b2FixtureDef fd;
    fd.density = c.density_;
    fd.friction = c.material_.friction;
    fd.restitution = c.material_.bounciness;
    fd.isSensor = c.isTrigger_;
    fd.userData.pointer = reinterpret_cast<uintptr_t>(&c);
    auto add = [&](const b2Shape& s) {
        fd.shape = &s;
        c.fixtures_.push_back(body->CreateFixture(&fd));
    };
    switch (shape.kind) {
        case ColliderShape::Kind::Circle: {
            b2CircleShape s;
            Vec2 center = toBody(shape.center);
            Vec3 sc = c.builtScale_;
            s.m_p.Set(center.x, center.y);
            s.m_radius =
                std::max(shape.radius * std::max(std::fabs(sc.x), std::fabs(sc.y)), b2_linearSlop);
            add(s);
            break;
        }
        case ColliderShape::Kind::Edge: {
            for (size_t i = 0; i + 1 < shape.points.size(); ++i) {
                Vec2 a = toBody(shape.points[i]), b = toBody(shape.points[i + 1]);
                if ((b - a).length() <= b2_linearSlop) continue;
                b2EdgeShape s;
                s.SetTwoSided({a.x, a.y}, {b.x, b.y});
                add(s);
            }
            break;
        }
        case ColliderShape::Kind::Polygon: {
            std::vector<Vec2> outline;
            for (Vec2 p : shape.points) outline.push_back(toBody(p));
            std::vector<b2Vec2> verts;
            for (auto& piece : PolygonDecomposer::decompose(outline, b2_maxPolygonVertices)) {
                if (!acceptable(piece, verts)) continue;
                b2PolygonShape s;
                s.Set(verts.data(), static_cast<int32>(verts.size()));
                add(s);
            }
            if (c.fixtures_.empty()) {
                // No area to speak of: a box over the points keeps the collider in the world.
                Vec2 lo{0, 0}, hi{0, 0};
                if (outline.empty()) outline.push_back(toBody(c.offset_));
                lo = hi = outline.front();
                for (Vec2 p : outline) {
                    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
                    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
                }
                b2PolygonShape s;
                Vec2 mid = (lo + hi) * 0.5f;
                s.SetAsBox(std::max((hi.x - lo.x) * 0.5f, b2_linearSlop),
                           std::max((hi.y - lo.y) * 0.5f, b2_linearSlop), {mid.x, mid.y}, 0);
                add(s);
            }
            break;
        }
    }
    if (rb) rb->applyMass();
}

void PhysicsWorld::refilter(Collider2D& c) {
    for (b2Fixture* f : c.fixtures_) f->Refilter();
    if (c.body_) c.body_->SetAwake(true);
}

void PhysicsWorld::colliderEnabled(Collider2D& c) {
    c.live_ = true;
    if (!c.registered_) {
        c.registered_ = true;
        colliders_.emplace_back(&c);
        buildCollider(c);
        return;
    }
    runOrDefer(&c, [this, &c] {
        if (!c.live_) return;
        if (!c.body_)
            buildCollider(c);
        else
            refilter(c);
    });
}

void PhysicsWorld::colliderDisabled(Collider2D& c) {
    c.live_ = false;
    runOrDefer(&c, [this, &c] {
        if (!c.live_) refilter(c);
    });
}

void PhysicsWorld::colliderDestroyed(Collider2D& c) {
    c.live_ = false;
    destroyFixtures(c);
    c.registered_ = false;
}

void PhysicsWorld::colliderChanged(Collider2D& c) {
    runOrDefer(&c, [this, &c] {
        if (c.body_) buildCollider(c);
    });
}

void PhysicsWorld::rehomeBelow(GameObject* root) {
    if (!root) return;
    std::vector<Collider2D*> todo;
    for (auto& r : colliders_) {
        Collider2D* c = r.get();
        if (!c || !c->body_) continue;
        GameObject* go = c->gameObject();
        if (go != root && !go->transform().isChildOf(&root->transform())) continue;
        Rigidbody2D* rb = go->getComponentInParent<Rigidbody2D>();
        b2Body* want = rb ? rb->body_ : nullptr;
        if (!want || c->body_ != want) todo.push_back(c);
    }
    for (Collider2D* c : todo) buildCollider(*c);
}

// --- joints ------------------------------------------------------------------------------

void PhysicsWorld::jointEnabled(Joint2D& j) {
    bool known = false;
    for (auto& r : joints_) known = known || r.get() == &j;
    if (!known) joints_.emplace_back(&j);
    runOrDefer(&j, [&j] { j.tryCreate(); });
}

// --- the step ----------------------------------------------------------------------------

void PhysicsWorld::syncTransforms() {
    auto prune = [](auto& list) {
        list.erase(std::remove_if(list.begin(), list.end(), [](const auto& r) { return !r; }),
                   list.end());
    };
    prune(bodies_);
    prune(colliders_);
    prune(joints_);
    for (auto& r : bodies_) {
        Rigidbody2D* rb = r.get();
        if (!rb->body_) continue;
        Transform& t = rb->transform();
        Vec2 p = t.position().xy();
        float a = t.eulerAngles().z;
        if ((p - rb->syncedPosition_).length() > 1e-5f || angleGap(a, rb->syncedAngle_) > 1e-3f) {
            rb->body_->SetTransform({p.x, p.y}, a * kDeg2Rad);
            rb->syncedPosition_ = p;
            rb->syncedAngle_ = a;
            if (rb->body_->GetType() != b2_staticBody) rb->body_->SetAwake(true);
        }
    }
    std::vector<Collider2D*> rebuild;
    for (auto& r : colliders_) {
        Collider2D* c = r.get();
        if (!c->body_) continue;
        Transform& ct = c->transform();
        Vec2 cp = ct.position().xy();
        float ca = ct.eulerAngles().z;
        Vec2 basePos = cp;
        float baseAngle = ca;
        if (c->ownBody_) {
            if ((cp - c->syncedPosition_).length() > 1e-5f ||
                angleGap(ca, c->syncedAngle_) > 1e-3f) {
                c->ownBody_->SetTransform({cp.x, cp.y}, ca * kDeg2Rad);
                c->syncedPosition_ = cp;
                c->syncedAngle_ = ca;
            }
        } else if (Rigidbody2D* rb = c->attached_.get()) {
            Transform& bt = rb->transform();
            basePos = bt.position().xy();
            baseAngle = bt.eulerAngles().z;
        }
        // Moved under another body (or out from under its own) by a change of parent.
        Rigidbody2D* home = c->gameObject()->getComponentInParent<Rigidbody2D>();
        if (home != c->attached_.get()) {
            rebuild.push_back(c);
            continue;
        }
        Vec2 off = rotate(cp - basePos, -baseAngle);
        Vec3 sc = ct.lossyScale();
        if ((off - c->builtOffset_).length() > 1e-4f ||
            angleGap(ca - baseAngle, c->builtAngle_) > 1e-2f ||
            (sc - c->builtScale_).length() > 1e-5f)
            rebuild.push_back(c);
    }
    for (Collider2D* c : rebuild) buildCollider(*c);
}

void PhysicsWorld::preStep() {
    syncTransforms();
    for (auto& r : joints_)
        if (Joint2D* j = r.get(); j && j->live_ && !j->joint_) j->tryCreate();
    for (auto& r : bodies_) {
        Rigidbody2D* rb = r.get();
        b2Body* b = rb->body_;
        bool dynamic = b && b->GetType() == b2_dynamicBody && b->IsEnabled();
        if (dynamic) {
            if (rb->pendingForce_ != Vec2{})
                b->ApplyForceToCenter({rb->pendingForce_.x, rb->pendingForce_.y}, true);
            if (rb->pendingTorque_ != 0) b->ApplyTorque(rb->pendingTorque_, true);
            for (auto& pf : rb->pendingPointForces_)
                b->ApplyForce({pf.force.x, pf.force.y}, {pf.point.x, pf.point.y}, true);
            if (rb->pendingImpulse_ != Vec2{})
                b->ApplyLinearImpulseToCenter({rb->pendingImpulse_.x, rb->pendingImpulse_.y}, true);
            if (rb->pendingAngularImpulse_ != 0)
                b->ApplyAngularImpulse(rb->pendingAngularImpulse_, true);
            for (auto& pi : rb->pendingPointImpulses_)
                b->ApplyLinearImpulse({pi.force.x, pi.force.y}, {pi.point.x, pi.point.y}, true);
        }
        rb->pendingForce_ = rb->pendingImpulse_ = Vec2{};
        rb->pendingTorque_ = rb->pendingAngularImpulse_ = 0;
        rb->pendingPointForces_.clear();
        rb->pendingPointImpulses_.clear();
        if (!b) continue;
        b2Vec2 v = b->GetLinearVelocity();
        rb->preStepVelocity_ = {v.x, v.y};
        if (dynamic) {
            b2Vec2 p = b->GetPosition();
            rb->frozenPosition_ = {p.x, p.y};
            bool fx = hasFlag(rb->constraints_, RigidbodyConstraints2D::FreezePositionX);
            bool fy = hasFlag(rb->constraints_, RigidbodyConstraints2D::FreezePositionY);
            if (fx || fy) b->SetLinearVelocity({fx ? 0 : v.x, fy ? 0 : v.y});
        }
    }
}

void PhysicsWorld::postStep(float) {
    for (auto& r : bodies_) {
        Rigidbody2D* rb = r.get();
        if (!rb) continue;
        b2Body* b = rb->body_;
        if (!b || b->GetType() == b2_staticBody || !b->IsEnabled()) continue;
        bool fx = hasFlag(rb->constraints_, RigidbodyConstraints2D::FreezePositionX);
        bool fy = hasFlag(rb->constraints_, RigidbodyConstraints2D::FreezePositionY);
        if ((fx || fy) && b->GetType() == b2_dynamicBody) {
            b2Vec2 p = b->GetPosition(), v = b->GetLinearVelocity();
            b->SetTransform({fx ? rb->frozenPosition_.x : p.x, fy ? rb->frozenPosition_.y : p.y},
                            b->GetAngle());
            b->SetLinearVelocity({fx ? 0 : v.x, fy ? 0 : v.y});
        }
        b2Vec2 p = b->GetPosition();
        float a = b->GetAngle() * kRad2Deg;
        if ((Vec2{p.x, p.y} - rb->syncedPosition_).length() <= 1e-6f &&
            angleGap(a, rb->syncedAngle_) <= 1e-4f)
            continue;
        Transform& t = rb->transform();
        Vec3 old = t.position();
        t.setPosition({p.x, p.y, old.z});
        Vec3 e = t.eulerAngles();
        t.setEulerAngles({e.x, e.y, a});
        rb->syncedPosition_ = t.position().xy();
        rb->syncedAngle_ = t.eulerAngles().z;
    }
}

void PhysicsWorld::breakJoints(float dt) {
    float inv = dt > 0 ? 1.0f / dt : 0;
    std::vector<Joint2D*> broken;
    for (auto& r : joints_) {
        Joint2D* j = r.get();
        if (!j || !j->joint_) continue;
        b2Vec2 f = j->joint_->GetReactionForce(inv);
        j->reactionForce_ = {f.x, f.y};
        j->reactionTorque_ = j->joint_->GetReactionTorque(inv);
        if (f.Length() >= j->breakForce_ || std::fabs(j->reactionTorque_) >= j->breakTorque_)
            broken.push_back(j);
    }
    for (Joint2D* j : broken) {
        Ref<Joint2D> keep(j);
        j->release();
        j->broken_ = true;
        auto listeners = j->breakListeners_;
        for (auto& fn : listeners)
            if (keep) fn(*j);
        if (keep) engine_.destroy(j);
    }
}

void PhysicsWorld::physicsStep(float dt) {
    ++steps_;
    preStep();
    impl_->impulses.clear();
    impl_->world.Step(dt, 8, 3);
    for (Joint2D* j : impl_->goneJoints) j->joint_ = nullptr;
    impl_->goneJoints.clear();
    postStep(dt);
    breakJoints(dt);
    report();
}

// --- contact reports ---------------------------------------------------------------------

namespace {

enum class Phase { Enter, Stay, Exit };

void callHooks(GameObject* target, Phase phase, bool trigger, Collider2D& other,
               const Collision2D& col) {
    if (!target || !target->isAlive() || !target->activeInHierarchy()) return;
    std::vector<Ref<Component>> comps;
    for (auto& c : target->components()) comps.emplace_back(c.get());
    for (auto& r : comps) {
        Component* c = r.get();
        if (!c || !other.isAlive()) continue;
        // Like the engines this stands for, reports reach switched-off components too.
        if (trigger) {
            if (phase == Phase::Enter) c->onTriggerEnter2D(other);
            if (phase == Phase::Stay) c->onTriggerStay2D(other);
            if (phase == Phase::Exit) c->onTriggerExit2D(other);
        } else {
            if (phase == Phase::Enter) c->onCollisionEnter2D(col);
            if (phase == Phase::Stay) c->onCollisionStay2D(col);
            if (phase == Phase::Exit) c->onCollisionExit2D(col);
        }
    }
}

Vec2 velocityOf(const Rigidbody2D* rb) {
    return rb ? rb->velocity() : Vec2{};
}

}  // namespace

void PhysicsWorld::report() {
    std::map<PairKey, PairState> now;
    for (b2Contact* k = impl_->world.GetContactList(); k; k = k->GetNext()) {
        if (!k->IsTouching()) continue;
        Collider2D* ca = colliderOf(k->GetFixtureA());
        Collider2D* cb = colliderOf(k->GetFixtureB());
        if (!ca || !cb || ca == cb || !ca->live_ || !cb->live_) continue;
        bool swapped = ca->instanceId() > cb->instanceId();
        if (swapped) std::swap(ca, cb);
        PairState& ps = now[{ca->instanceId(), cb->instanceId()}];
        ps.a = ca;
        ps.b = cb;
        ps.trigger = ps.trigger || k->GetFixtureA()->IsSensor() || k->GetFixtureB()->IsSensor();
        int n = k->GetManifold()->pointCount;
        if (n <= 0) continue;
        b2WorldManifold wm;
        k->GetWorldManifold(&wm);
        Vec2 normal{wm.normal.x, wm.normal.y};
        if (swapped) normal = -normal;
        auto it = impl_->impulses.find(k);
        for (int i = 0; i < n; ++i) {
            PairState::Point pt;
            pt.point = {wm.points[i].x, wm.points[i].y};
            pt.normal = normal;
            if (it != impl_->impulses.end()) {
                pt.normalImpulse = it->second.normal[i];
                pt.tangentImpulse = it->second.tangent[i];
            }
            ps.points.push_back(pt);
        }
    }

    struct Item {
        Phase phase;
        PairState pair;
    };
    std::vector<Item> items;
    for (auto& [key, ps] : impl_->touching)
        if (!now.count(key) && ps.a && ps.b) items.push_back({Phase::Exit, ps});
    for (auto& [key, ps] : now)
        items.push_back({impl_->touching.count(key) ? Phase::Stay : Phase::Enter, ps});
    std::stable_sort(items.begin(), items.end(), [](const Item& x, const Item& y) {
        auto rank = [](Phase p) { return p == Phase::Exit ? 0 : p == Phase::Enter ? 1 : 2; };
        return rank(x.phase) < rank(y.phase);
    });
    impl_->touching = std::move(now);

    reporting_ = true;
    for (Item& it : items) {
        for (int side = 0; side < 2; ++side) {
            Collider2D* self = side == 0 ? it.pair.a.get() : it.pair.b.get();
            Collider2D* other = side == 0 ? it.pair.b.get() : it.pair.a.get();
            if (!self || !other) break;
            Collision2D col;
            Rigidbody2D* otherRb = other->attachedRigidbody();
            Rigidbody2D* selfRb = self->attachedRigidbody();
            col.collider = other;
            col.colliderObject = other->gameObject();
            col.rigidbody = otherRb;
            col.bodyObject = otherRb ? otherRb->gameObject() : other->gameObject();
            col.ownCollider = self;
            col.relativeVelocity = (otherRb ? otherRb->preStepVelocity_ : Vec2{}) -
                                   (selfRb ? selfRb->preStepVelocity_ : Vec2{});
            if (it.phase == Phase::Exit)
                col.relativeVelocity = velocityOf(otherRb) - velocityOf(selfRb);
            else
                for (auto& p : it.pair.points)
                    col.contacts.push_back({p.point, side == 0 ? -p.normal : p.normal,
                                            p.normalImpulse, p.tangentImpulse});
            GameObject* own = self->gameObject();
            GameObject* bodyObj = selfRb ? selfRb->gameObject() : own;
            Ref<GameObject> bodyRef(bodyObj);
            callHooks(own, it.phase, it.pair.trigger, *other, col);
            if (bodyRef && bodyRef.get() != own && other->isAlive())
                callHooks(bodyRef.get(), it.phase, it.pair.trigger, *other, col);
        }
    }
    reporting_ = false;
    // Changes the handlers asked for, in the order they asked.
    for (size_t i = 0; i < deferred_.size(); ++i) {
        auto [owner, fn] = std::move(deferred_[i]);
        if (owner) fn();
    }
    deferred_.clear();
}

void PhysicsWorld::sceneUnloaded() {
    for (auto it = impl_->touching.begin(); it != impl_->touching.end();)
        it = (!it->second.a || !it->second.b) ? impl_->touching.erase(it) : std::next(it);
}

// --- queries -----------------------------------------------------------------------------

std::vector<Collider2D*> PhysicsWorld::overlapCircleAll(Vec2 center, float radius) {
    if (!reporting_) syncTransforms();
    std::vector<Collider2D*> out;
    if (!(radius >= 0)) return out;
    b2AABB box;
    box.lowerBound.Set(center.x - radius, center.y - radius);
    box.upperBound.Set(center.x + radius, center.y + radius);
    impl_->found.clear();
    impl_->world.QueryAABB(impl_.get(), box);
    b2CircleShape circle;
    circle.m_radius = std::max(radius, 1e-6f);
    b2Transform at;
    at.Set({center.x, center.y}, 0);
    for (b2Fixture* f : impl_->found) {
        Collider2D* c = colliderOf(f);
        if (!c || !c->live_ || !c->isAlive()) continue;
        if (std::find(out.begin(), out.end(), c) != out.end()) continue;
        if (!b2TestOverlap(f->GetShape(), 0, &circle, 0, f->GetBody()->GetTransform(), at))
            continue;
        out.push_back(c);
    }
    std::sort(out.begin(), out.end(),
              [](Collider2D* a, Collider2D* b) { return a->instanceId() < b->instanceId(); });
    return out;
}

RaycastHit2D PhysicsWorld::raycast(Vec2 origin, Vec2 direction, float distance) {
    if (!reporting_) syncTransforms();
    RaycastHit2D hit;
    Vec2 d = direction.normalized();
    if (d == Vec2{} || !(distance > 0)) return hit;
    Vec2 end = origin + d * distance;
    impl_->rayFixture = nullptr;
    impl_->world.RayCast(impl_.get(), {origin.x, origin.y}, {end.x, end.y});
    if (!impl_->rayFixture) return hit;
    hit.collider = colliderOf(impl_->rayFixture);
    hit.point = {impl_->rayPoint.x, impl_->rayPoint.y};
    hit.normal = {impl_->rayNormal.x, impl_->rayNormal.y};
    hit.fraction = impl_->rayFraction;
    hit.distance = impl_->rayFraction * distance;
    return hit;
}

}  // namespace engine
