// The engine's physics step against bare Box2D on the same world, read from the same scene
// file and stepped the same way: N boxes kept awake, then the same once they sleep; and the
// heaviest scene of the content against bare Box2D with the same bodies: BlastWall is played
// until its blasts have sliced its wall, its bodies as they are then are written as a scene, and
// the engine steps that scene against a copy of the world it built. Each figure is the median of
// steps run alternately on both sides; the final positions agree through a checksum.
#define BENCH_COUNT_ALLOCATIONS
#include <box2d/box2d.h>

#include <nlohmann/json.hpp>

#include "bare_world.hpp"
#include "bench_support.hpp"
#include "engine/engine.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "engine/platform/random.hpp"
#include "engine/time/time.hpp"
#include "game/core/game_state.hpp"
#include "game/game_registration.hpp"
#include "game/level/main_script.hpp"

namespace {

using namespace engine;

constexpr float kStep = Time::kFixedDeltaTime;

struct EngineWorld {
    Engine e;
    PhysicsWorld* world = nullptr;
    std::vector<Rigidbody2D*> bodies;

    explicit EngineWorld(const std::string& scene) : e(config()) {
        if (!e.scenes().loadNow(scene)) std::abort();
        world = e.system<PhysicsWorld>();
        bodies = e.findObjectsOfType<Rigidbody2D>();
        e.frame(0);  // starts, no step
    }
    static EngineConfig config() {
        EngineConfig c;
        c.contentDir = bench::scratchContent().string();
        return c;
    }
    void wake() {
        for (Rigidbody2D* rb : bodies) rb->wakeUp();
    }
    void step() { world->physicsStep(kStep); }
    double checksum() const {
        double s = 0;
        for (Rigidbody2D* rb : bodies)
            if (rb->bodyType() == RigidbodyType2D::Dynamic)
                s += rb->position().x + rb->position().y;
        return s;
    }
};

// Steps both sides alternately; the figures are medians per step.
template <class A, class B>
void compare(benchmark::State& state, A& eng, B& bare, bool awake) {
    std::vector<double> te, tb;
    long allocs = 0, steps = 0;
    for (auto _ : state) {
        if (awake) eng.wake();
        long before = bench::allocations.load();
        auto t0 = bench::Clock::now();
        eng.step();
        auto t1 = bench::Clock::now();
        allocs += bench::allocations.load() - before;
        if (awake) bare.wake();
        auto t2 = bench::Clock::now();
        bare.step();
        auto t3 = bench::Clock::now();
        te.push_back(bench::seconds(t0, t1));
        tb.push_back(bench::seconds(t2, t3));
        ++steps;
        state.SetIterationTime(bench::seconds(t0, t1) + bench::seconds(t2, t3));
    }
    double me = bench::median(te), mb = bench::median(tb);
    state.counters["engine_us"] = me * 1e6;
    state.counters["box2d_us"] = mb * 1e6;
    state.counters["ratio"] = mb > 0 ? me / mb : 0;
#ifdef BENCH_ALLOCATIONS_COUNTED
    state.counters["allocs_per_step"] = steps ? static_cast<double>(allocs) / steps : 0;
#else
    (void)allocs;
#endif
    state.counters["sum_engine"] = eng.checksum();
    state.counters["sum_box2d"] = bare.checksum();
}

void BM_Boxes(benchmark::State& state) {
    int n = static_cast<int>(state.range(0));
    bool awake = state.range(1) != 0;
    std::string name = bench::writeBoxesScene(n);
    EngineWorld eng(name);
    bench::BareWorld bare((bench::scratchContent() / "scenes" / (name + ".json")).string());
    if (!awake) {
        // Settle: both sides step until every box sleeps, then whatever still jitters is put to
        // sleep on both sides alike, so that the row measures a world with no body awake.
        auto asleep = [](b2World& w) {
            for (b2Body* b = w.GetBodyList(); b; b = b->GetNext())
                if (b->IsAwake() && b->GetType() != b2_staticBody) return false;
            return true;
        };
        b2World& engineBox2d = eng.world->box2d();
        for (int i = 0, cap = bench::quick() ? 30 : 3000;
             i < cap && !(asleep(engineBox2d) && asleep(bare.world)); ++i) {
            eng.step();
            bare.step();
        }
        for (b2World* w : {&engineBox2d, &bare.world})
            for (b2Body* b = w->GetBodyList(); b; b = b->GetNext()) b->SetAwake(false);
        eng.step();
        bare.step();
        if (!asleep(engineBox2d) || !asleep(bare.world))
            state.SkipWithError("the settled world still has bodies awake");
    }
    // A few steps before timing so that the allocation count is the steady state.
    for (int i = 0; i < 3; ++i) {
        if (awake) {
            eng.wake();
            bare.wake();
        }
        eng.step();
        bare.step();
    }
    compare(state, eng, bare, awake);
    double se = state.counters["sum_engine"], sb = state.counters["sum_box2d"];
    std::printf("boxes %d %s: checksum engine %.4f box2d %.4f\n", n, awake ? "awake" : "settled",
                se, sb);
    if (std::abs(se - sb) > 1e-3 * n) state.SkipWithError("the two worlds disagree");
    double ratio = state.counters["ratio"];
    bench::figure(
        "physics step, " + std::to_string(n) + " boxes " +
            (awake ? "awake" : "settled, all asleep"),
        bench::fixed(ratio) + "x (" + bench::fixed(state.counters["engine_us"], 1) + " us)",
        "bare Box2D " + bench::fixed(state.counters["box2d_us"], 1) + " us",
        awake ? "<= 1.3x" : "<= 1.2x", bench::verdict(ratio <= (awake ? 1.3 : 1.2)));
#ifdef BENCH_ALLOCATIONS_COUNTED
    double allocs = state.counters["allocs_per_step"];
    bench::figure("heap allocations per step, " + std::to_string(n) + " boxes " +
                      (awake ? "awake" : "settled"),
                  bench::fixed(allocs), "", "0", bench::verdict(allocs == 0));
#endif
}

// Plays a demo level for `seconds` and writes its simulated bodies as they are then as a
// scene: pose, velocities and shapes, one object per body. Contacts start afresh when it loads,
// on both sides alike, so that the two worlds step in the same order. Returns the scene's name.
std::string writeLevelBodies(const std::string& level, double seconds, size_t& count) {
    Engine e;
    e.world().service<Random>().seed(20);
    if (!e.scenes().loadNow(level)) std::abort();
    e.runSeconds(seconds);
    b2World& w = e.system<PhysicsWorld>()->box2d();
    std::vector<b2Body*> order;
    for (b2Body* b = w.GetBodyList(); b; b = b->GetNext()) order.push_back(b);
    std::reverse(order.begin(), order.end());
    nlohmann::json objects = nlohmann::json::array();
    count = 0;
    for (b2Body* b : order) {
        if (!b->IsEnabled() || !b->GetFixtureList()) continue;
        nlohmann::json comps = nlohmann::json::array();
        if (b->GetType() != b2_staticBody) {
            ++count;
            b2Vec2 v = b->GetLinearVelocity();
            comps.push_back(
                {{"type", "Rigidbody2D"},
                 {"fields",
                  {{"bodyType", b->GetType() == b2_kinematicBody ? "Kinematic" : "Dynamic"},
                   {"gravityScale", b->GetGravityScale()},
                   {"linearDrag", b->GetLinearDamping()},
                   {"angularDrag", b->GetAngularDamping()},
                   {"velocity", {v.x, v.y}},
                   {"angularVelocity", b->GetAngularVelocity() * kRad2Deg}}}});
        }
        std::vector<b2Fixture*> fixtures;
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) fixtures.push_back(f);
        std::reverse(fixtures.begin(), fixtures.end());
        for (b2Fixture* f : fixtures) {
            nlohmann::json fields = {
                {"density", f->GetDensity()},
                {"isTrigger", f->IsSensor()},
                {"material",
                 {{"friction", f->GetFriction()}, {"bounciness", f->GetRestitution()}}}};
            const b2Shape* shape = f->GetShape();
            if (shape->GetType() == b2Shape::e_polygon) {
                auto* poly = static_cast<const b2PolygonShape*>(shape);
                nlohmann::json pts = nlohmann::json::array();
                for (int i = 0; i < poly->m_count; ++i)
                    pts.push_back({poly->m_vertices[i].x, poly->m_vertices[i].y});
                fields["points"] = pts;
                comps.push_back({{"type", "PolygonCollider2D"}, {"fields", fields}});
            } else if (shape->GetType() == b2Shape::e_circle) {
                auto* circle = static_cast<const b2CircleShape*>(shape);
                fields["radius"] = circle->m_radius;
                fields["offset"] = {circle->m_p.x, circle->m_p.y};
                comps.push_back({{"type", "CircleCollider2D"}, {"fields", fields}});
            }  // edges and chains: the demo levels' bodies have none
        }
        b2Vec2 p = b->GetPosition();
        objects.push_back(
            {{"name", "body"},
             {"transform",
              {{"position", {p.x, p.y, 0}}, {"rotation", {0, 0, b->GetAngle() * kRad2Deg}}}},
             {"components", comps}});
    }
    std::string name = level + "_bodies";
    std::ofstream(bench::scratchContent() / "scenes" / (name + ".json"))
        << nlohmann::json{{"objects", objects}}.dump();
    return name;
}

void BM_Level(benchmark::State& state) {
    // BlastWall's bombs go off by themselves in its first seconds; by five the wall is in pieces.
    const std::string level = "BlastWall";
    size_t n = 0;
    std::string scene = writeLevelBodies(level, 5, n);
    EngineWorld eng(scene);
    bench::BareWorld bare(eng.world->box2d());
    compare(state, eng, bare, false);
    double se = state.counters["sum_engine"], sb = state.counters["sum_box2d"];
    state.counters["bodies"] = static_cast<double>(n);
    state.SetLabel(level);
    std::printf("%s after its blasts, %zu bodies: checksum engine %.4f box2d %.4f\n", level.c_str(),
                n, se, sb);
    if (std::abs(se - sb) > 1e-3 * static_cast<double>(n))
        state.SkipWithError("the two worlds disagree");
    bench::figure(level + " after its blasts, " + std::to_string(n) + " bodies, step",
                  bench::fixed(state.counters["ratio"]) + "x",
                  "bare Box2D " + bench::fixed(state.counters["box2d_us"], 1) + " us", "", "");
}

}  // namespace

int main(int argc, char** argv) {
    game::registerGame();
    benchmark::Initialize(&argc, argv);
    int its = bench::iterations(300);
    std::vector<int> sizes = {60, 240, 960, 3840};
    if (bench::quick()) sizes = {60};
    for (int n : sizes)
        for (int awake : {1, 0})
            benchmark::RegisterBenchmark("Physics/boxes", BM_Boxes)
                ->Args({n, awake})
                ->ArgNames({"n", "awake"})
                ->Iterations(n >= 3840 ? std::max(1, its / 3) : its)
                ->UseManualTime()
                ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Physics/level", BM_Level)
        ->Iterations(its)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
