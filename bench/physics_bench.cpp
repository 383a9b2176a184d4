// The engine's physics step against bare Box2D on the same world, read from the same scene
// file and stepped the same way: N boxes kept awake, then the same once they sleep; and the
// heaviest demo level against bare Box2D with a copy of its bodies. Each figure is the median
// of steps run alternately on both sides; the final positions agree through a checksum.
#define BENCH_COUNT_ALLOCATIONS
#include <box2d/box2d.h>

#include <nlohmann/json.hpp>

#include "bench_support.hpp"
#include "engine/engine.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "engine/time/time.hpp"

namespace {

using namespace engine;

constexpr float kStep = Time::kFixedDeltaTime;

// Bare Box2D from the scene file: the same bodies, shapes and settings the engine makes.
struct BareWorld {
    b2World world{b2Vec2(0.0f, -9.81f)};
    std::vector<b2Body*> bodies;  // dynamic ones, in file order

    explicit BareWorld(const std::string& file) {
        b2BodyDef none;
        world.CreateBody(&none);  // the engine keeps an empty ground body too
        auto doc = nlohmann::json::parse(bench::readFile(file));
        for (auto& o : doc["objects"]) {
            auto pos = o["transform"]["position"];
            bool dynamic = false;
            float w = 1, h = 1;
            for (auto& c : o["components"]) {
                if (c["type"] == "Rigidbody2D") dynamic = true;
                if (c["type"] == "BoxCollider2D") {
                    w = c["fields"]["size"][0].get<float>();
                    h = c["fields"]["size"][1].get<float>();
                }
            }
            b2BodyDef def;
            def.type = dynamic ? b2_dynamicBody : b2_staticBody;
            def.position.Set(pos[0].get<float>(), pos[1].get<float>());
            def.angularDamping = dynamic ? 0.05f : 0.0f;
            b2Body* b = world.CreateBody(&def);
            b2Vec2 corners[4] = {
                {-w / 2, -h / 2}, {w / 2, -h / 2}, {w / 2, h / 2}, {-w / 2, h / 2}};
            b2PolygonShape shape;
            shape.Set(corners, 4);
            b2FixtureDef fd;
            fd.shape = &shape;
            fd.density = 1;
            fd.friction = 0.4f;
            b->CreateFixture(&fd);
            if (dynamic) bodies.push_back(b);
        }
    }
    // A copy of another world's bodies and fixtures (joints left out).
    explicit BareWorld(b2World& from) {
        b2BodyDef none;
        world.CreateBody(&none);
        std::vector<b2Body*> order;
        for (b2Body* b = from.GetBodyList(); b; b = b->GetNext()) order.push_back(b);
        std::reverse(order.begin(), order.end());  // Box2D lists the newest first
        for (b2Body* src : order) {
            b2BodyDef def;
            def.type = src->GetType();
            def.position = src->GetPosition();
            def.angle = src->GetAngle();
            def.linearVelocity = src->GetLinearVelocity();
            def.angularVelocity = src->GetAngularVelocity();
            def.linearDamping = src->GetLinearDamping();
            def.angularDamping = src->GetAngularDamping();
            def.gravityScale = src->GetGravityScale();
            def.fixedRotation = src->IsFixedRotation();
            def.bullet = src->IsBullet();
            def.awake = src->IsAwake();
            def.enabled = src->IsEnabled();
            b2Body* b = world.CreateBody(&def);
            std::vector<b2Fixture*> fixtures;
            for (b2Fixture* f = src->GetFixtureList(); f; f = f->GetNext()) fixtures.push_back(f);
            std::reverse(fixtures.begin(), fixtures.end());
            for (b2Fixture* f : fixtures) {
                b2FixtureDef fd;
                fd.shape = f->GetShape();
                fd.density = f->GetDensity();
                fd.friction = f->GetFriction();
                fd.restitution = f->GetRestitution();
                fd.isSensor = f->IsSensor();
                fd.filter = f->GetFilterData();
                b->CreateFixture(&fd);
            }
            b2MassData md;
            src->GetMassData(&md);
            if (def.type == b2_dynamicBody) b->SetMassData(&md);
            if (def.type == b2_dynamicBody) bodies.push_back(b);
        }
    }
    void wake() {
        for (b2Body* b : bodies) b->SetAwake(true);
    }
    void step() { world.Step(kStep, 8, 3); }
    double checksum() const {
        double s = 0;
        for (b2Body* b : bodies) s += b->GetPosition().x + b->GetPosition().y;
        return s;
    }
};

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
    explicit EngineWorld(const std::string& scene, const std::string& contentDir)
        : e(EngineConfig{contentDir}) {
        if (!e.scenes().loadNow(scene)) std::abort();
        world = e.system<PhysicsWorld>();
        e.runFrames(30);  // the level's own start-up settles
        bodies = e.findObjectsOfType<Rigidbody2D>();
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
    BareWorld bare((bench::scratchContent() / "scenes" / (name + ".json")).string());
    if (!awake) {
        // Settle: both sides step until every box sleeps.
        for (int i = 0, n = bench::quick() ? 30 : 600; i < n; ++i) {
            eng.step();
            bare.step();
        }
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
}

void BM_Level(benchmark::State& state) {
    const char* level = "level12";
    EngineWorld eng(level, CONTENT_DIR);
    BareWorld bare(eng.world->box2d());
    compare(state, eng, bare, false);
    state.SetLabel(level);
}

}  // namespace

int main(int argc, char** argv) {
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
