#pragma once
#include <box2d/b2_world_callbacks.h>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/scene/ref.hpp"

class b2World;

namespace engine {

class Collider2D;

// Works out enter, stay and exit from the collider pairs touching after each step and sends
// them to the objects involved. Box2D's own callbacks only record impulses. Changes that
// handlers ask for wait until every report of the step has gone out.
class ContactReporter : public b2ContactListener {
  public:
    void stepStarting();
    void report(b2World& world);
    // True while reports are being delivered.
    bool reporting() const { return reporting_; }
    // Runs `fn` now, or after the report pass when called from inside it; dropped when
    // `owner` is gone by then.
    void runOrDefer(const Object* owner, std::function<void()> fn);
    // Forgets pairs whose colliders are gone.
    void forgetGone();

    void PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) override;

  private:
    using PairKey = std::pair<std::int64_t, std::int64_t>;
    struct PairState {
        Ref<Collider2D> a, b;  // a has the lower instance id
        bool trigger = false;
        struct Point {
            Vec2 point, normal;  // normal from a toward b
            float normalImpulse = 0, tangentImpulse = 0;
        };
        std::vector<Point> points;
    };
    struct Impulses {
        std::array<float, 2> normal{}, tangent{};
    };

    std::unordered_map<const b2Contact*, Impulses> impulses_;
    std::map<PairKey, PairState> touching_;
    std::vector<std::pair<Ref<Object>, std::function<void()>>> deferred_;
    bool reporting_ = false;
};

}  // namespace engine
