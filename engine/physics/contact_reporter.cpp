#include "engine/physics/contact_reporter.hpp"

#include <box2d/box2d.h>

#include <algorithm>

#include "engine/physics/collider2d.hpp"
#include "engine/physics/collision2d.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "engine/scene/game_object.hpp"

namespace engine {
namespace {

Collider2D* colliderOf(b2Fixture* f) {
    return reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
}

}  // namespace

void ContactReporter::stepStarting() {
    impulses_.clear();
}

void ContactReporter::PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) {
    Impulses& r = impulses_[contact];
    for (int i = 0; i < impulse->count && i < b2_maxManifoldPoints; ++i) {
        r.normal[i] += impulse->normalImpulses[i];
        r.tangent[i] += impulse->tangentImpulses[i];
    }
}

void ContactReporter::runOrDefer(const Object* owner, std::function<void()> fn) {
    if (!reporting_) {
        fn();
        return;
    }
    deferred_.emplace_back(Ref<Object>(const_cast<Object*>(owner)), std::move(fn));
}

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

void ContactReporter::report(b2World& world) {
    std::map<PairKey, PairState> now;
    for (b2Contact* k = world.GetContactList(); k; k = k->GetNext()) {
        if (!k->IsTouching()) continue;
        Collider2D* ca = colliderOf(k->GetFixtureA());
        Collider2D* cb = colliderOf(k->GetFixtureB());
        if (!ca || !cb || ca == cb || !ca->isLive() || !cb->isLive()) continue;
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
        auto it = impulses_.find(k);
        for (int i = 0; i < n; ++i) {
            PairState::Point pt;
            pt.point = {wm.points[i].x, wm.points[i].y};
            pt.normal = normal;
            if (it != impulses_.end()) {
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
    for (auto& [key, ps] : touching_)
        if (!now.count(key) && ps.a && ps.b) items.push_back({Phase::Exit, ps});
    for (auto& [key, ps] : now)
        items.push_back({touching_.count(key) ? Phase::Stay : Phase::Enter, ps});
    std::stable_sort(items.begin(), items.end(), [](const Item& x, const Item& y) {
        auto rank = [](Phase p) { return p == Phase::Exit ? 0 : p == Phase::Enter ? 1 : 2; };
        return rank(x.phase) < rank(y.phase);
    });
    touching_ = std::move(now);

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

void ContactReporter::forgetGone() {
    for (auto it = touching_.begin(); it != touching_.end();)
        it = (!it->second.a || !it->second.b) ? touching_.erase(it) : std::next(it);
}

}  // namespace engine
