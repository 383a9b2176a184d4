#pragma once
#include <box2d/b2_world_callbacks.h>

#include <cstdint>
#include <functional>
#include <memory_resource>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/physics/collision2d.hpp"
#include "engine/scene/ref.hpp"
#include "engine/scene/world.hpp"

class b2World;
class b2Contact;

namespace engine {

class Collider2D;

// Works out enter, stay and exit for the collider pairs that touch and sends them to the
// objects involved. Box2D's begin and end callbacks keep a table of touching pairs that lives
// across steps, so a pair nobody listens to costs nothing per step and a sleeping pair still
// reports stay once per step without being looked at again. Reports are built only for
// objects with a contact hook; changes that handlers ask for wait until every report of the
// step has gone out.
class ContactReporter : public b2ContactListener {
  public:
    explicit ContactReporter(World& world);
    ~ContactReporter() override;

    void stepStarting(long step);
    void report();
    // True while reports are being delivered.
    bool reporting() const { return reporting_; }
    // Runs `fn` now, or after the report pass when called from inside it; dropped when
    // `owner` is gone by then.
    void runOrDefer(const Object* owner, std::function<void()> fn);
    // Forgets pairs whose colliders are gone.
    void forgetGone();
    // Touching collider pairs known (tests, benchmarks).
    size_t pairCount() const { return pairs_.size(); }

    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    void PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) override;

  private:
    World& world_;
    using PairKey = std::pair<std::int64_t, std::int64_t>;
    struct KeyHash {
        size_t operator()(const PairKey& k) const {
            return std::hash<std::int64_t>()(k.first * 0x9E3779B97F4A7C15ll ^ k.second);
        }
    };
    struct Touch {
        b2Contact* contact = nullptr;
        float normal[2] = {0, 0}, tangent[2] = {0, 0};  // summed over this step's solves
        long step = -1;                                 // the step the sums belong to
    };
    // Pairs, their touches and the contact index live in one pool, so that pairs coming and
    // going in play reuse memory instead of asking the heap each time.
    using Alloc = std::pmr::polymorphic_allocator<>;
    struct Pair {
        using allocator_type = Alloc;
        explicit Pair(const allocator_type& a) : touches(a) {}
        Pair(const Pair& o, const allocator_type& a) : Pair(a) { *this = o; }
        Pair& operator=(const Pair&) = default;
        PairKey key;
        Collider2D* a = nullptr;  // the lower instance id; read only while `ra` is alive
        Collider2D* b = nullptr;
        Ref<Collider2D> ra, rb;
        std::pmr::vector<Touch> touches;  // Box2D contacts of the two colliders now touching
        bool reported = false;            // enter went out, exit not yet
        bool queued = false;              // in changed_
        bool heard = false;
        bool gone = false;  // marked by forgetGone, erased in the same call
    };
    enum class Phase { Enter, Stay, Exit };
    struct Item {
        Phase phase;
        Pair* pair;
    };

    Pair* pairOf(b2Contact* contact, bool make);
    bool heard(Collider2D* c);
    void rebuildHeard();
    void deliver(const Item& it);
    void fill(Collision2D& col, const Pair& p, int side, Phase phase);

    std::pmr::unsynchronized_pool_resource pool_;
    std::pmr::unordered_map<PairKey, Pair, KeyHash> pairs_{&pool_};
    std::pmr::unordered_map<const b2Contact*, Pair*> byContact_{&pool_};
    std::vector<Pair*> changed_;
    std::vector<Pair*> heardPairs_;  // by key
    std::uint64_t heardEpoch_ = 0;
    bool heardDirty_ = true;
    std::vector<Item> items_;
    Collision2D scratch_;
    std::vector<std::pair<Ref<Object>, std::function<void()>>> deferred_;
    long step_ = 0;
    bool reporting_ = false;
};

}  // namespace engine
