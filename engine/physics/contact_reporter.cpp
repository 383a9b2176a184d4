/*
 * Turns Box2D's contact callbacks into enter, stay and exit calls on components. BeginContact and
 * EndContact keep a list of touches for each pair of colliders, and PostSolve adds up impulses.
 * report then works out a phase for the pairs someone listens to, delivers them, and afterwards
 * runs the changes that handlers asked for through runOrDefer. stepStarting must come before the
 * step, as its number tells fresh impulses from old ones. Several containers hold raw pointers to
 * pairs, so a pair may be erased only when they no longer use it.
 */
#include "engine/physics/contact_reporter.hpp"

#include <box2d/box2d.h>

#include <algorithm>

#include "engine/physics/collider2d.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "engine/scene/game_object.hpp"

namespace engine {
namespace {

Collider2D* colliderOf(b2Fixture* f) {
    return reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
}

std::uint8_t hooksOn(const GameObject* go) {
    std::uint8_t m = 0;
    if (!go) return m;
    for (auto& c : go->components())
        if (c->isAlive()) m = static_cast<std::uint8_t>(m | c->contactHooks());
    return m;
}

GameObject* bodyObjectOf(const Collider2D& c) {
    Rigidbody2D* rb = c.attachedRigidbody();
    return rb ? rb->gameObject() : c.gameObject();
}

}  // namespace

ContactReporter::ContactReporter(World& world) : world_(world) {}
ContactReporter::~ContactReporter() = default;

void ContactReporter::stepStarting(long step) {
    step_ = step;
}

// A change made while handlers run could alter the pairs being walked, so it waits for the end of
// report. The Ref lets it be dropped if its owner is gone by then.
void ContactReporter::runOrDefer(const Object* owner, std::function<void()> fn) {
    if (!reporting_) {
        fn();
        return;
    }
    deferred_.emplace_back(Ref<Object>(const_cast<Object*>(owner)), std::move(fn));
}

// --- what Box2D tells us -------------------------------------------------------------------

ContactReporter::Pair* ContactReporter::pairOf(b2Contact* contact, bool make) {
    Collider2D* ca = colliderOf(contact->GetFixtureA());
    Collider2D* cb = colliderOf(contact->GetFixtureB());
    if (!ca || !cb || ca == cb) return nullptr;
    // Ordered by id, so colliders 7 and 3 give the key {3, 7} whichever fixture Box2D names first,
    // and several fixtures of one collider share a pair.
    if (ca->instanceId() > cb->instanceId()) std::swap(ca, cb);
    PairKey key{ca->instanceId(), cb->instanceId()};
    auto it = pairs_.find(key);
    if (it != pairs_.end()) return &it->second;
    if (!make) return nullptr;
    Pair& p = pairs_[key];
    p.key = key;
    p.a = ca;
    p.b = cb;
    p.ra = ca;
    p.rb = cb;
    p.heard = heard(ca) || heard(cb);
    // A new pair is not in heardPairs_ yet, so report has to rebuild that list.
    if (p.heard) heardDirty_ = true;
    return &p;
}

void ContactReporter::BeginContact(b2Contact* contact) {
    Pair* p = pairOf(contact, true);
    if (!p) return;
    p->touches.push_back({contact});
    byContact_[contact] = p;
    // The flag keeps a pair from entering changed_ twice between reports.
    if (!p->queued) {
        p->queued = true;
        changed_.push_back(p);
    }
}

// The pair stays even with no touches left, because report may still have to send its exit.
void ContactReporter::EndContact(b2Contact* contact) {
    auto it = byContact_.find(contact);
    if (it == byContact_.end()) return;
    Pair* p = it->second;
    byContact_.erase(it);
    auto& ts = p->touches;
    ts.erase(std::remove_if(ts.begin(), ts.end(),
                            [contact](const Touch& t) { return t.contact == contact; }),
             ts.end());
    if (!p->queued) {
        p->queued = true;
        changed_.push_back(p);
    }
}

void ContactReporter::PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) {
    // Impulses only matter to pairs someone hears; often nobody hears any.
    if (heardPairs_.empty() && !heardDirty_ && heardEpoch_ == world_.contactHookEpoch()) return;
    Collider2D* ca = colliderOf(contact->GetFixtureA());
    Collider2D* cb = colliderOf(contact->GetFixtureB());
    if (!ca || !cb || (!heard(ca) && !heard(cb))) return;
    auto it = byContact_.find(contact);
    if (it == byContact_.end()) return;
    for (Touch& t : it->second->touches) {
        if (t.contact != contact) continue;
        // Passes of one step add up, and the first of a new step starts from 0: 0.3 and 0.2 in
        // step 7 give 0.5, then 0.1 in step 8 gives 0.1.
        if (t.step != step_) {
            t.step = step_;
            t.normal[0] = t.normal[1] = t.tangent[0] = t.tangent[1] = 0;
        }
        for (int i = 0; i < impulse->count && i < 2; ++i) {
            t.normal[i] += impulse->normalImpulses[i];
            t.tangent[i] += impulse->tangentImpulses[i];
        }
        break;
    }
}

// --- who listens ---------------------------------------------------------------------------

bool ContactReporter::heard(Collider2D* c) {
    // The answer is cached on the collider until the world's hook epoch changes. Hooks on the
    // body's object count too, when that is a different object.
    std::uint64_t epoch = world_.contactHookEpoch();
    if (c->heardEpoch_ != epoch) {
        GameObject* own = c->gameObject();
        GameObject* body = bodyObjectOf(*c);
        c->heard_ = (hooksOn(own) | (body != own ? hooksOn(body) : 0)) != 0;
        c->heardEpoch_ = epoch;
    }
    return c->heard_;
}

void ContactReporter::rebuildHeard() {
    heardPairs_.clear();
    for (auto& [key, p] : pairs_) {
        // ra and rb are tested first, so that a and b are not followed when either is empty.
        p.heard = p.ra && p.rb && (heard(p.a) || heard(p.b));
        if (p.heard) heardPairs_.push_back(&p);
    }
    std::sort(heardPairs_.begin(), heardPairs_.end(),
              [](const Pair* x, const Pair* y) { return x->key < y->key; });
    heardEpoch_ = world_.contactHookEpoch();
    heardDirty_ = false;
}

// --- the report pass -----------------------------------------------------------------------

namespace {

std::uint8_t hookBit(int phase, bool trigger) {
    // phase: 0 enter, 1 stay, 2 exit
    std::uint8_t collision[] = {Component::kCollisionEnter, Component::kCollisionStay,
                                Component::kCollisionExit};
    std::uint8_t triggers[] = {Component::kTriggerEnter, Component::kTriggerStay,
                               Component::kTriggerExit};
    return trigger ? triggers[phase] : collision[phase];
}

void callHooks(GameObject* target, int phase, bool trigger, std::uint8_t bit, Collider2D& other,
               const Collision2D& col) {
    if (!target || !target->isAlive() || !target->activeInHierarchy()) return;
    // Components added by a handler hear from the next report on.
    size_t n = target->components().size();
    // By index and with a fixed n, since a handler may add components and move the vector's
    // storage.
    for (size_t i = 0; i < n; ++i) {
        Component* c = target->components()[i].get();
        // Tested anew each round: the handler before may have destroyed either one.
        if (!c->isAlive() || !other.isAlive() || !(c->contactHooks() & bit)) continue;
        // Like the engines this stands for, reports reach switched-off components too.
        if (trigger) {
            if (phase == 0) c->onTriggerEnter2D(other);
            if (phase == 1) c->onTriggerStay2D(other);
            if (phase == 2) c->onTriggerExit2D(other);
        } else {
            if (phase == 0) c->onCollisionEnter2D(col);
            if (phase == 1) c->onCollisionStay2D(col);
            if (phase == 2) c->onCollisionExit2D(col);
        }
    }
}

Vec2 velocityOf(const Rigidbody2D* rb) {
    return rb ? rb->velocity() : Vec2{};
}

}  // namespace

void ContactReporter::fill(Collision2D& col, const Pair& p, int side, Phase phase) {
    Collider2D* self = side == 0 ? p.a : p.b;
    Collider2D* other = side == 0 ? p.b : p.a;
    Rigidbody2D* otherRb = other->attachedRigidbody();
    Rigidbody2D* selfRb = self->attachedRigidbody();
    col.collider = other;
    col.colliderObject = other->gameObject();
    col.rigidbody = otherRb;
    col.bodyObject = otherRb ? otherRb->gameObject() : other->gameObject();
    col.ownCollider = self;
    col.contacts.clear();
    // An exit carries no points and uses the present velocities.
    if (phase == Phase::Exit) {
        col.relativeVelocity = velocityOf(otherRb) - velocityOf(selfRb);
        return;
    }
    // The solver has already changed the velocities by now, so the impact speed comes from those
    // saved before the step.
    col.relativeVelocity = (otherRb ? otherRb->preStepVelocity_ : Vec2{}) -
                           (selfRb ? selfRb->preStepVelocity_ : Vec2{});
    for (const Touch& t : p.touches) {
        b2Contact* k = t.contact;
        int n = std::min(k->GetManifold()->pointCount, 2);
        if (n <= 0) continue;
        b2WorldManifold wm;
        k->GetWorldManifold(&wm);
        // Box2D's normal points from fixture A to B; ours from a to b.
        Vec2 normal{wm.normal.x, wm.normal.y};
        // pairOf may have swapped the two, so the normal is turned if fixture A is not on a. Side
        // 0 then negates the result, as a receiver wants it pointing from the other collider to
        // itself.
        if (colliderOf(k->GetFixtureA()) != p.a) normal = -normal;
        // Impulses left from an earlier step are reported as 0.
        bool fresh = t.step == step_;
        for (int i = 0; i < n; ++i)
            col.contacts.push_back({{wm.points[i].x, wm.points[i].y},
                                    side == 0 ? -normal : normal,
                                    fresh ? t.normal[i] : 0.0f,
                                    fresh ? t.tangent[i] : 0.0f});
    }
}

void ContactReporter::deliver(const Item& it) {
    Pair& p = *it.pair;
    int phase = it.phase == Phase::Enter ? 0 : it.phase == Phase::Stay ? 1 : 2;
    bool trigger = false;
    // One sensor among the touching fixtures makes this a trigger report. After the last touch has
    // ended there are no fixtures to ask, so the colliders' own flags decide.
    for (const Touch& t : p.touches)
        trigger =
            trigger || t.contact->GetFixtureA()->IsSensor() || t.contact->GetFixtureB()->IsSensor();
    if (p.touches.empty()) trigger = p.a->isTrigger() || p.b->isTrigger();
    std::uint8_t bit = hookBit(phase, trigger);
    for (int side = 0; side < 2; ++side) {
        // Asked again for each side, as handlers of the first may have destroyed a collider.
        if (!p.ra || !p.rb) break;
        Collider2D* self = side == 0 ? p.a : p.b;
        Collider2D* other = side == 0 ? p.b : p.a;
        GameObject* own = self->gameObject();
        GameObject* bodyObj = bodyObjectOf(*self);
        bool ownHears = (hooksOn(own) & bit) != 0;
        bool bodyHears = bodyObj != own && (hooksOn(bodyObj) & bit) != 0;
        if (!ownHears && !bodyHears) continue;
        if (!trigger) fill(scratch_, p, side, it.phase);
        // Held as a Ref because the own object's handlers may destroy the body object.
        Ref<GameObject> bodyRef(bodyHears ? bodyObj : nullptr);
        if (ownHears) callHooks(own, phase, trigger, bit, *other, scratch_);
        if (bodyRef && other->isAlive()) callHooks(bodyObj, phase, trigger, bit, *other, scratch_);
    }
}

void ContactReporter::report() {
    if (heardDirty_ || heardEpoch_ != world_.contactHookEpoch()) rebuildHeard();
    // Pairs nobody hears: bookkeeping only.
    for (Pair* p : changed_) {
        p->queued = false;
        if (p->heard) continue;
        p->reported = !p->touches.empty();
        // The pair can go at once: changed_ is cleared below, so its pointer there is not used
        // again.
        if (p->touches.empty()) pairs_.erase(p->key);
    }
    changed_.clear();
    // Exits first, then enters, then stays, each in pair order.
    items_.clear();
    size_t gone = 0;
    for (Pair* p : heardPairs_) {
        bool alive = p->ra && p->rb;
        // A pair touching for three reports gets Enter, Stay, Stay, then Exit once it parts or a
        // collider is no longer live. A touch that begins and ends between two reports gets none.
        // An exit needs both colliders to exist.
        bool now = alive && !p->touches.empty() && p->a->isLive() && p->b->isLive();
        if (now)
            items_.push_back({p->reported ? Phase::Stay : Phase::Enter, p});
        else if (p->reported && alive)
            items_.push_back({Phase::Exit, p});
        p->reported = now;
        if (p->touches.empty()) ++gone;
    }
    reporting_ = true;
    for (Phase phase : {Phase::Exit, Phase::Enter, Phase::Stay})
        for (const Item& it : items_)
            if (it.phase == phase) deliver(it);
    reporting_ = false;
    if (gone) {
        // Queued pairs are kept because changed_ would still point to them. heardPairs_ now holds
        // erased ones, so it must be rebuilt before its next use.
        for (Pair* p : heardPairs_)
            if (p->touches.empty() && !p->reported && !p->queued) pairs_.erase(p->key);
        heardDirty_ = true;
    }
    // Changes the handlers asked for, in the order they asked.
    for (size_t i = 0; i < deferred_.size(); ++i) {
        // reporting_ is already false, so a runOrDefer call made from in here runs its change at
        // once.
        auto [owner, fn] = std::move(deferred_[i]);
        if (owner) fn();
    }
    deferred_.clear();
}

// One pass over the queue, not one per gone pair: a scene torn down forgets thousands at once.
void ContactReporter::forgetGone() {
    bool any = false, anyQueued = false;
    for (auto& [key, p] : pairs_) {
        // A pair with touches is spared, since byContact_ still points to it until EndContact.
        p.gone = (!p.ra || !p.rb) && p.touches.empty();
        any = any || p.gone;
        anyQueued = anyQueued || (p.gone && p.queued);
    }
    if (!any) return;
    // Pointers leave changed_ before the pairs are erased, while the gone flag can still be read.
    if (anyQueued)
        changed_.erase(
            std::remove_if(changed_.begin(), changed_.end(), [](const Pair* p) { return p->gone; }),
            changed_.end());
    for (auto it = pairs_.begin(); it != pairs_.end();)
        it = it->second.gone ? pairs_.erase(it) : std::next(it);
    heardDirty_ = true;
}

}  // namespace engine
