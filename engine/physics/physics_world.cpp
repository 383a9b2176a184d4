/*
 * Keeps a Box2D world and the scene's transforms in step with each other. A step pushes moved
 * transforms, joints and waiting forces in, steps Box2D, copies poses back, breaks overloaded
 * joints and then lets the reporter deliver. Whether something was moved by code is judged against
 * the last synced pose kept on each component, and the world's edit counter lets that whole
 * comparison be skipped. Entries for bodies, colliders and joints that go away are pruned at the
 * next sync, not on the spot. Later changes to an already registered collider pass through
 * runOrDefer, because a contact handler may ask for them.
 */
#include "engine/physics/physics_world.hpp"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/core/debug_log.hpp"
#include "engine/physics/collider2d.hpp"
#include "engine/physics/contact_reporter.hpp"
#include "engine/physics/fixture_builder.hpp"
#include "engine/physics/joint2d.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "engine/scene/game_object.hpp"

namespace engine {

ENGINE_SYSTEM(PhysicsWorld, SystemOrder::Physics);

namespace {

// Null when the fixture carries no collider, so the filter and the queries test the result.
Collider2D* colliderOf(b2Fixture* f) {
    return reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
}

// Smallest turn between two angles in degrees, whatever its direction: 350 and 10 are 340 apart,
// which folds to min(340, 20) = 20. Without the fold, passing through 0 would look like a large
// move.
float angleGap(float a, float b) {
    float d = std::fmod(std::fabs(a - b), 360.0f);
    return std::min(d, 360.0f - d);
}

// Counter-clockwise for positive degrees: (1, 0) turned by 90 gives about (0, 1).
Vec2 rotate(Vec2 v, float degrees) {
    float r = degrees * kDeg2Rad, c = std::cos(r), s = std::sin(r);
    return {c * v.x - s * v.y, s * v.x + c * v.y};
}

}  // namespace

// One object serves as contact filter, destruction listener and both query callbacks, which keeps
// Box2D's types out of the header. A query leaves its results in the fields here, and the calling
// method reads them as soon as Box2D returns, so they hold only until the next query.
struct PhysicsWorld::Impl : public b2ContactFilter,
                            public b2DestructionListener,
                            public b2QueryCallback,
                            public b2RayCastCallback {
    b2World world{b2Vec2(0.0f, -9.81f)};
    b2Body* ground = nullptr;
    // Takes a reference to world, so it must stay declared after it: members are constructed in
    // order of declaration.
    FixtureBuilder fixtures{world};
    ContactReporter reporter;  // made with the owner's world
    // Joints that Box2D destroyed by itself; the owner clears their joint_ once the Box2D call is
    // over.
    std::vector<Joint2D*> goneJoints;
    // Query state.
    std::vector<b2Fixture*> found;
    // The nearest hit so far of the running ray cast. raycast() clears it first, so null
    // afterwards means a miss.
    b2Fixture* rayFixture = nullptr;
    b2Vec2 rayPoint, rayNormal;
    float rayFraction = 1;

    PhysicsWorld& owner;

    // The owner is still being constructed here, but its world_ is declared before impl_ and so is
    // already set.
    explicit Impl(PhysicsWorld& w) : reporter(w.world()), owner(w) {
        world.SetContactListener(&reporter);
        world.SetContactFilter(this);
        world.SetDestructionListener(this);
        b2BodyDef def;
        // A default b2BodyDef is static, so the solver never moves this body.
        ground = world.CreateBody(&def);
    }

    // A disabled collider is turned away here instead of losing its fixtures, which is why
    // enabling and disabling end in a refilter. Box2D's own test on group and category bits still
    // has the last word.
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        Collider2D* ca = colliderOf(a);
        Collider2D* cb = colliderOf(b);
        if (!ca || !cb || !ca->isLive() || !cb->isLive()) return false;
        if (!owner.layersCollide(ca->gameObject()->layer(), cb->gameObject()->layer()))
            return false;
        return b2ContactFilter::ShouldCollide(a, b);
    }
    // Box2D calls this when a joint goes because one of its bodies is destroyed. Leaving joint_
    // set would have the component use a freed joint later.
    void SayGoodbye(b2Joint* joint) override {
        if (auto* j = reinterpret_cast<Joint2D*>(joint->GetUserData().pointer))
            goneJoints.push_back(j);
    }
    void SayGoodbye(b2Fixture*) override {}
    bool ReportFixture(b2Fixture* f) override {
        found.push_back(f);
        // True asks Box2D to go on, so that found gets the remaining candidates too.
        return true;
    }
    float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal,
                        float fraction) override {
        Collider2D* c = colliderOf(f);
        // -1 makes Box2D pass over this fixture, so a disabled collider does not stop the ray.
        if (!c || !c->isLive()) return -1;
        rayFixture = f;
        rayPoint = point;
        rayNormal = normal;
        rayFraction = fraction;
        // Clips the ray to this hit. Box2D reports fixtures in no sorted order, but after the clip
        // only nearer ones can follow, so the last hit stored is the nearest.
        return fraction;
    }
};

PhysicsWorld::PhysicsWorld(World& world) : world_(world), impl_(std::make_unique<Impl>(*this)) {
    // All bits set: each of the 32 layers collides with every layer until told otherwise.
    layerMasks_.fill(0xffffffffu);
}

void PhysicsWorld::setLayerCollision(int a, int b, bool collide) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        world_.log().warning("physics layers run from 0 to 31, got " + std::to_string(a) + " and " +
                             std::to_string(b));
        return;
    }
    // Writes both directions to keep the masks symmetric. Ignoring layers 3 and 5 clears bit 5 of
    // mask 3 and bit 3 of mask 5, so layersCollide gives the same answer either way round.
    auto set = [&](int x, int y) {
        if (collide)
            layerMasks_[x] |= 1u << y;
        else
            layerMasks_[x] &= ~(1u << y);
    };
    set(a, b);
    set(b, a);
    // Box2D does not ask the filter again about a standing contact by itself, so the registered
    // colliders are refiltered to have the new masks apply to pairs already touching.
    for (auto& r : colliders_)
        if (Collider2D* c = r.get()) impl_->fixtures.refilter(*c);
}

bool PhysicsWorld::layersCollide(int a, int b) const {
    // Layers outside the table collide with everything; the test also keeps the index and the
    // shift in range.
    if (a < 0 || a > 31 || b < 0 || b > 31) return true;
    return (layerMasks_[a] >> b) & 1u;
}

// This body runs before impl_, and with it the Box2D world, is destroyed, so the handles are
// cleared while they still point at something.
PhysicsWorld::~PhysicsWorld() {
    // Components that outlive the world must not reach into it.
    for (BodySlot& s : bodies_)
        if (s.body && s.rb->isAlive()) {
            s.rb->body_ = nullptr;
            s.rb->riders_.clear();
        }
    for (auto& r : colliders_)
        if (Collider2D* c = r.get()) {
            c->body_ = c->ownBody_ = nullptr;
            c->fixtures_.clear();
            c->registered_ = false;
        }
    for (auto& r : joints_)
        if (Joint2D* j = r.get()) j->joint_ = nullptr;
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

bool PhysicsWorld::reporting() const {
    return impl_->reporter.reporting();
}

void PhysicsWorld::runOrDefer(const Object* owner, std::function<void()> fn) {
    impl_->reporter.runOrDefer(owner, std::move(fn));
}

void PhysicsWorld::sceneUnloaded() {
    impl_->reporter.forgetGone();
}

// --- bodies and colliders ------------------------------------------------------------------

void PhysicsWorld::bodyCreated(Rigidbody2D& rb) {
    // Lets bodyDestroyed find the entry without a search; syncTransforms renumbers the slots after
    // pruning.
    rb.slot_ = bodies_.size();
    // awakeAtStep starts as true so that the first preStep looks at the new body even if it is
    // asleep.
    bodies_.push_back({rb.body_, &rb, &rb.transform(), true});
    // Forces given before the body existed were kept on the component but not listed, as
    // listForces wants a body.
    if (rb.forcesPending() && !rb.forcesListed_) forcesAdded(rb);
}

void PhysicsWorld::forcesAdded(Rigidbody2D& rb) {
    rb.forcesListed_ = true;
    forced_.emplace_back(&rb);
}

void PhysicsWorld::bodyDestroyed(Rigidbody2D& rb) {
    b2Body* body = rb.body_;
    if (!body) return;
    pruneNeeded_ = true;
    // The entry is blanked, not erased, so the slot numbers of the other bodies stay right until
    // the next prune.
    if (rb.slot_ < bodies_.size() && bodies_[rb.slot_].rb == &rb) bodies_[rb.slot_].body = nullptr;
    // Taken out of the component because the riders are needed twice: now, to drop their fixture
    // pointers before Box2D frees the fixtures, and at the end, to queue them for rebuilding.
    std::vector<Collider2D*> riders = std::move(rb.riders_);
    rb.riders_.clear();
    for (Collider2D* c : riders) {
        c->fixtures_.clear();  // they go with the body
        c->body_ = nullptr;
        c->attached_.reset();
    }
    impl_->fixtures.beforeDestroy();
    impl_->world.DestroyBody(body);
    rb.body_ = nullptr;
    // DestroyBody takes the body's joints along and names them through SayGoodbye, so their
    // components are cleared before anything can use them.
    for (Joint2D* j : impl_->goneJoints) j->joint_ = nullptr;
    impl_->goneJoints.clear();
    // Rebuilt at the next sync, once the body's component is dead: found now, it would take
    // a new body. Colliders going with it (a scene torn down) are never rebuilt.
    for (Collider2D* c : riders) homeless_.emplace_back(c);
}

// The first enabling registers the collider and builds its fixtures at once; later ones go through
// runOrDefer. The deferred part reads live_ and body_ when it runs, not when it was asked for: a
// collider disabled again meanwhile is left alone, one that lost its body is built, and one that
// still has it only needs its pairs filtered again.
void PhysicsWorld::colliderEnabled(Collider2D& c) {
    c.live_ = true;
    if (!c.registered_) {
        c.registered_ = true;
        colliders_.emplace_back(&c);
        impl_->fixtures.build(c);
        return;
    }
    runOrDefer(&c, [this, &c] {
        if (!c.live_) return;
        if (!c.body_)
            impl_->fixtures.build(c);
        else
            impl_->fixtures.refilter(c);
    });
}

void PhysicsWorld::colliderDisabled(Collider2D& c) {
    // Off at once, so the queries pass over the collider even while the refilter waits. If it is
    // enabled again before then, the waiting call does nothing.
    c.live_ = false;
    runOrDefer(&c, [this, &c] {
        if (!c.live_) impl_->fixtures.refilter(c);
    });
}

void PhysicsWorld::colliderDestroyed(Collider2D& c) {
    c.live_ = false;
    pruneNeeded_ = true;
    // Not deferred, unlike disabling: the component is going, and its fixtures must not keep
    // pointing at it.
    impl_->fixtures.destroy(c);
    c.registered_ = false;
}

void PhysicsWorld::colliderChanged(Collider2D& c) {
    runOrDefer(&c, [this, &c] {
        // A collider without a body has no fixtures to replace; it is built when it is enabled
        // again or when the homeless list is worked off.
        if (c.body_) impl_->fixtures.build(c);
    });
}

void PhysicsWorld::rehomeBelow(GameObject* root) {
    if (!root) return;
    // Only colliders below the body can change homes: its own subtree, not the world. A body
    // without children (the usual case) walks it without allocating.
    std::vector<Collider2D*> todo;
    std::vector<GameObject*> stack;
    // Depth first, on a stack of its own: children are pushed in reverse so that the first child
    // is popped first.
    for (GameObject* go = root; go;) {
        for (auto& comp : go->components()) {
            auto* c = dynamic_cast<Collider2D*>(comp.get());
            if (!c || !c->isAlive() || !c->body_) continue;
            Rigidbody2D* rb = go->getComponentInParent<Rigidbody2D>();
            b2Body* want = rb ? rb->body_ : nullptr;
            // No body to go to counts as a change too; the collider is queued and built anew.
            if (!want || c->body_ != want) todo.push_back(c);
        }
        const auto& kids = go->transform().children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back((*it)->gameObject());
        go = nullptr;
        if (!stack.empty()) {
            go = stack.back();
            stack.pop_back();
        }
    }
    // Built only after the walk, so that fixtures and bodies stay as they are while the tree is
    // compared.
    for (Collider2D* c : todo) impl_->fixtures.build(*c);
}

// --- joints ------------------------------------------------------------------------------

void PhysicsWorld::jointEnabled(Joint2D& j) {
    // A joint enabled again is already listed. A second entry would have breakJoints call its
    // listeners twice.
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
    // Comes first, so that the passes below and the renumbering see only slots whose body still
    // exists.
    if (pruneNeeded_) {
        std::erase_if(bodies_, [](const BodySlot& s) { return !s.body; });
        // Erasing shifted the entries; bodyDestroyed relies on slot_ to blank the right one.
        for (size_t i = 0; i < bodies_.size(); ++i) bodies_[i].rb->slot_ = i;
        prune(colliders_);
        prune(joints_);
        pruneNeeded_ = false;
    }
    if (!homeless_.empty()) {
        std::vector<Ref<Collider2D>> list = std::move(homeless_);
        homeless_.clear();
        // Colliders gone, disabled or given a body in the meantime are dropped. A disabled one is
        // built by colliderEnabled later.
        for (auto& r : list)
            if (Collider2D* c = r.get(); c && c->live_ && !c->body_) impl_->fixtures.build(*c);
    }
    // Nothing moved by code since the last look: bodies and colliders are where they were.
    if (world_.transformEdits() == syncedEdits_) return;
    for (BodySlot& s : bodies_) {
        Rigidbody2D* rb = s.rb;
        if (!s.body || !rb->isAlive()) continue;
        Transform& t = rb->transform();
        Vec2 p = t.position().xy();
        float a = t.eulerAngles().z;
        // The tolerances keep rounding from counting as a move, which would reset the body's pose
        // and wake it. An angle going from 359.9999 to 0 is a gap of 0.0001 and stays below the
        // limit.
        if ((p - rb->syncedPosition_).length() > 1e-5f || angleGap(a, rb->syncedAngle_) > 1e-3f) {
            rb->body_->SetTransform({p.x, p.y}, a * kDeg2Rad);
            rb->syncedPosition_ = p;
            rb->syncedAngle_ = a;
            // SetTransform does not wake a body, so a sleeping one would hang where it was put.
            if (rb->body_->GetType() != b2_staticBody) rb->body_->SetAwake(true);
        }
    }
    // Collected here and built after the loop, so that building does not disturb what the loop
    // compares.
    std::vector<Collider2D*> rebuild;
    for (auto& r : colliders_) {
        Collider2D* c = r.get();
        if (!c || !c->body_) continue;
        Transform& ct = c->transform();
        Vec2 cp = ct.position().xy();
        float ca = ct.eulerAngles().z;
        Vec2 basePos = cp;
        float baseAngle = ca;
        // A collider on its own body takes that body along. basePos and baseAngle stay its own
        // here, so the offset and angle checked below are 0.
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
        // Position and angle as seen from the body, compared with those the fixtures were built
        // for: moving the body with its collider changes neither. With the body at (2, 0) turned
        // by 90 and the collider at (2, 1), the offset is (0, 1) turned by -90, which is (1, 0).
        Vec2 off = rotate(cp - basePos, -baseAngle);
        Vec3 sc = ct.lossyScale();
        if ((off - c->builtOffset_).length() > 1e-4f ||
            angleGap(ca - baseAngle, c->builtAngle_) > 1e-2f ||
            (sc - c->builtScale_).length() > 1e-5f)
            rebuild.push_back(c);
    }
    for (Collider2D* c : rebuild) impl_->fixtures.build(*c);
    // Taken last, so the next call returns early unless a transform has been edited since.
    syncedEdits_ = world_.transformEdits();
}

void PhysicsWorld::preStep() {
    syncTransforms();
    // Joints still without a Box2D joint get another try each step, after the sync so that the
    // bodies stand where their transforms say.
    for (auto& r : joints_)
        if (Joint2D* j = r.get(); j && j->live_ && !j->joint_) j->tryCreate();
    // Forces first: handing them over wakes the body.
    for (auto& r : forced_)
        if (Rigidbody2D* rb = r.get()) {
            // Reset so that the next force lists the body again.
            rb->forcesListed_ = false;
            rb->flushForces();
        }
    forced_.clear();
    for (BodySlot& s : bodies_) {
        b2Body* b = s.body;
        // Asleep through the last step: Box2D will not move it, and what was read of it then
        // (a velocity of 0) still holds.
        if (!b || (!b->IsAwake() && !s.awakeAtStep)) continue;
        Rigidbody2D* rb = s.rb;
        bool dynamic = b->GetType() == b2_dynamicBody && b->IsEnabled();
        // Lets postStep tell a body that slept through the step from one that fell asleep in it
        // and still has to be copied back.
        s.awakeAtStep = b->IsAwake();
        b2Vec2 v = b->GetLinearVelocity();
        // Kept from before the solver runs and before the frozen axes are zeroed below.
        rb->preStepVelocity_ = {v.x, v.y};
        if (b->IsAwake()) {
            // Sleeping bodies do not move in the step: nothing to draw between.
            b2Vec2 at = b->GetPosition();
            rb->stepFrom_ = {at.x, at.y};
            rb->stepFromAngle_ = b->GetAngle() * kRad2Deg;
            // Stamps the start pose with this step; drawnPoses ignores a start pose with an older
            // stamp.
            rb->poseStep_ = steps_;
        }
        // Box2D can lock rotation but not a single axis of movement, so frozen axes are held by
        // hand: the velocity is zeroed here and the position put back in postStep. With X frozen,
        // a velocity of (3, 2) enters the step as (0, 2).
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
    // The step's own moves of transforms need no sync back to the bodies.
    bool synced = syncedEdits_ == world_.transformEdits();
    for (BodySlot& s : bodies_) {
        b2Body* b = s.body;
        // Asleep when the step began and still asleep: the step did not move it.
        if (!b || (!s.awakeAtStep && !b->IsAwake())) continue;
        if (b->GetType() == b2_staticBody || !b->IsEnabled()) continue;
        Rigidbody2D* rb = s.rb;
        bool fx = hasFlag(rb->constraints_, RigidbodyConstraints2D::FreezePositionX);
        bool fy = hasFlag(rb->constraints_, RigidbodyConstraints2D::FreezePositionY);
        if ((fx || fy) && b->GetType() == b2_dynamicBody) {
            b2Vec2 p = b->GetPosition(), v = b->GetLinearVelocity();
            // Contacts and joints can still push the body along a frozen axis during the step, so
            // the coordinate saved in preStep is restored and the speed gained is dropped.
            b->SetTransform({fx ? rb->frozenPosition_.x : p.x, fy ? rb->frozenPosition_.y : p.y},
                            b->GetAngle());
            b->SetLinearVelocity({fx ? 0 : v.x, fy ? 0 : v.y});
        }
        // Read again, since the freeze above may have moved the body.
        b2Vec2 p = b->GetPosition();
        float a = b->GetAngle() * kRad2Deg;
        rb->stepTo_ = {p.x, p.y};
        rb->stepToAngle_ = a;
        // A tiny move is not written, which spares a transform edit. The synced pose stays as it
        // was, so slow drift adds up until it passes the limit and is written after all.
        if ((Vec2{p.x, p.y} - rb->syncedPosition_).length() <= 1e-6f &&
            angleGap(a, rb->syncedAngle_) <= 1e-4f)
            continue;
        Transform& t = *s.transform;
        // Children may carry bodies or colliders of their own that follow this one.
        if (t.childCount() > 0) synced = false;
        t.setPlanarPose({p.x, p.y}, a);
        // Read back from the transform instead of taken from Box2D: a parent's transform can round
        // the pose, and syncTransforms compares with what the transform returns.
        rb->syncedPosition_ = t.position().xy();
        rb->syncedAngle_ = t.eulerAngles().z;
    }
    // The new count is adopted only if all was in sync before and no moved body had children.
    // Otherwise the next sync compares everything again.
    if (synced) syncedEdits_ = world_.transformEdits();
}

void PhysicsWorld::breakJoints(float dt) {
    // Box2D multiplies its impulses by this to get forces: a dt of 0.02 gives 50. A dt of 0 yields
    // forces of 0 in place of a division by zero.
    float inv = dt > 0 ? 1.0f / dt : 0;
    std::vector<Joint2D*> broken;
    for (auto& r : joints_) {
        Joint2D* j = r.get();
        if (!j || !j->joint_) continue;
        b2Vec2 f = j->joint_->GetReactionForce(inv);
        j->reactionForce_ = {f.x, f.y};
        j->reactionTorque_ = j->joint_->GetReactionTorque(inv);
        // Reaching the limit is enough: a reaction of (60, 80) has length 100 and breaks a joint
        // with a break force of 100.
        if (f.Length() >= j->breakForce_ || std::fabs(j->reactionTorque_) >= j->breakTorque_)
            broken.push_back(j);
    }
    // Runs apart from the loop above because listeners may enable joints, which can grow joints_.
    for (Joint2D* j : broken) {
        // A listener may destroy the joint; keep is then empty, which stops the remaining calls
        // and the second destroy.
        Ref<Joint2D> keep(j);
        j->release();
        j->broken_ = true;
        // A copy, so that a listener can change the list while it is being called.
        auto listeners = j->breakListeners_;
        for (auto& fn : listeners)
            if (keep) fn(*j);
        if (keep) world_.destroy(j);
    }
}

void PhysicsWorld::physicsStep(float dt) {
    // Counted first, as preStep stamps poses with the number and the reporter is given it.
    ++steps_;
    preStep();
    impl_->reporter.stepStarting(steps_);
    // Eight velocity and three position iterations; more would make stacks and joints stiffer at a
    // higher cost.
    impl_->world.Step(dt, 8, 3);
    impl_->fixtures.stepped();
    for (Joint2D* j : impl_->goneJoints) j->joint_ = nullptr;
    impl_->goneJoints.clear();
    postStep(dt);
    breakJoints(dt);
    // Last, so that handlers find transforms, velocities and joints as the step left them.
    impl_->reporter.report();
}

void PhysicsWorld::drawnPoses(float alpha, std::vector<DrawnPose>& out) const {
    out.clear();
    alpha = std::clamp(alpha, 0.0f, 1.0f);
    for (const BodySlot& s : bodies_) {
        Rigidbody2D* rb = s.rb;
        if (!s.body || !rb->isAlive()) continue;
        const Transform& t = rb->transform();
        Vec2 p = t.position().xy();
        float a = t.eulerAngles().z;
        // Starts out drawn where the object stands, which holds unless the test below allows a
        // pose in between.
        DrawnPose pose{rb->gameObject(), p, a, p, a};
        const b2Body* b = rb->body_;
        b2Vec2 now = b->GetPosition();
        // Only a pose this step made, still held by body and transform alike, is drawn between.
        bool between = rb->poseStep_ == steps_ && b->GetType() != b2_staticBody && b->IsEnabled() &&
                       now.x == rb->stepTo_.x && now.y == rb->stepTo_.y &&
                       (p - rb->syncedPosition_).length() <= 1e-5f &&
                       angleGap(a, rb->syncedAngle_) <= 1e-3f;
        // Goes back from the stepped pose: for a move from x = 1 to 2 and an alpha of 0.25, back
        // is 0.75 and the body is drawn at 1.25. An alpha of 1 gives the stepped pose itself.
        if (between) {
            float back = 1.0f - alpha;
            pose.drawn = p - (rb->stepTo_ - rb->stepFrom_) * back;
            // The short way: one step never turns a body half round.
            float turn = std::remainder(rb->stepToAngle_ - rb->stepFromAngle_, 360.0f);
            pose.drawnAngle = a - turn * back;
        }
        out.push_back(pose);
    }
}

// --- queries -----------------------------------------------------------------------------

std::vector<Collider2D*> PhysicsWorld::overlapCircleAll(Vec2 center, float radius) {
    // A sync can rebuild fixtures, which has to wait while reports go out; a query from a handler
    // sees the bodies without transform edits made since.
    if (!reporting()) syncTransforms();
    std::vector<Collider2D*> out;
    // Written as a negation so that NaN is refused too. A radius of 0 passes and acts as a point.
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
    // The box query is coarse and can name fixtures outside the circle, so each one is tested
    // against its real shape.
    for (b2Fixture* f : impl_->found) {
        Collider2D* c = colliderOf(f);
        if (!c || !c->live_ || !c->isAlive()) continue;
        // A collider may have several fixtures but is listed once.
        if (std::find(out.begin(), out.end(), c) != out.end()) continue;
        if (!b2TestOverlap(f->GetShape(), 0, &circle, 0, f->GetBody()->GetTransform(), at))
            continue;
        out.push_back(c);
    }
    // Box2D's order depends on its tree; sorting by instance id makes the result independent of
    // it.
    std::sort(out.begin(), out.end(),
              [](Collider2D* a, Collider2D* b) { return a->instanceId() < b->instanceId(); });
    return out;
}

RaycastHit2D PhysicsWorld::raycast(Vec2 origin, Vec2 direction, float distance) {
    if (!reporting()) syncTransforms();
    RaycastHit2D hit;
    Vec2 d = direction.normalized();
    // No direction, or a distance of 0, below 0 or NaN, counts as a miss.
    if (d == Vec2{} || !(distance > 0)) return hit;
    Vec2 end = origin + d * distance;
    impl_->rayFixture = nullptr;
    impl_->world.RayCast(impl_.get(), {origin.x, origin.y}, {end.x, end.y});
    if (!impl_->rayFixture) return hit;
    hit.collider = colliderOf(impl_->rayFixture);
    hit.point = {impl_->rayPoint.x, impl_->rayPoint.y};
    hit.normal = {impl_->rayNormal.x, impl_->rayNormal.y};
    hit.fraction = impl_->rayFraction;
    // The fraction is of the full ray: 0.25 of a distance of 8 is 2.
    hit.distance = impl_->rayFraction * distance;
    return hit;
}

}  // namespace engine
