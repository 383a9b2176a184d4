// What a frame costs to draw off screen at 1280x720: sprites, UI, effects, and reading the
// frame back; heap allocations per drawn frame; and what a frame that is not drawn costs a
// scene of many objects (finding what to draw, keeping visibility up to date) or of many live
// particles.
#define BENCH_COUNT_ALLOCATIONS
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "bench_support.hpp"
#include "engine/anim/particle_system.hpp"
#include "engine/anim/skeleton_animation.hpp"
#include "engine/engine.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"

namespace {

using namespace engine;

struct Scene {
    Engine e;
    Renderer* r = nullptr;
    Scene() {
        e.setScreenSize(1280, 720);
        GameObject* cam = e.createObject("cam");
        cam->setTag("MainCamera");
        cam->addComponent<Camera>();
        r = e.system<Renderer>();
        if (!r->enable(true)) std::abort();
    }
    void sprites(int n, const char* asset) {
        auto sprite = asset ? Sprite::load(e.world(), asset) : nullptr;
        for (int i = 0; i < n; ++i) {
            auto* sr = e.createObject("s")->addComponent<SpriteRenderer>();
            sr->sprite = sprite;
            sr->sortingOrder = i % 5;
            sr->transform().setPosition({-8.0f + (i % 40) * 0.4f, -4.5f + (i / 40 % 22) * 0.4f, 0});
            sr->transform().setLocalEulerAngles({0, 0, static_cast<float>(i * 7 % 360)});
        }
    }
    // Looping systems of a steady 100 live particles each: 100 a second living 1 s.
    void particles(int systems) {
        auto dot = Sprite::load(e.world(), "sprites/dot");
        for (int i = 0; i < systems; ++i) {
            auto* ps = e.createObject("fx")->addComponent<ParticleSystem>();
            ps->stop();
            ps->transform().setPosition({-8.0f + (i % 5) * 4.0f, -3.0f + (i / 5) * 2.0f, 0});
            ps->startLifetime = 1;
            ps->rateOverTime = 100;
            ps->shape = ParticleShape::Circle;
            ps->startSpeed = {0.2f, 1.5f};
            ps->startSize = {0.05f, 0.15f};
            ps->rotationSpeed = {-90, 90};
            ps->gravity = {0, -1};
            ps->sizeOverLifetime = {1, 0.3f};
            ps->colorOverLifetime = {Color::white(), Color{1, 1, 1, 0}};
            ps->texture = dot;
            ps->play();
        }
        e.runSeconds(1.5);  // every pool full, every buffer warm
    }
    // The content's hero, n times over, each drawing and loosing an arrow on and on.
    void heroes(int n) {
        auto data = SkeletonData::load(e.world(), "skeletons/hero");
        if (!data) std::abort();
        for (int i = 0; i < n; ++i) {
            // Built inactive so that it wakes with its data, as a scene's skeleton does.
            GameObject* go = e.createObject("hero");
            go->setActive(false);
            auto* sk = go->addComponent<SkeletonAnimation>();
            sk->transform().setPosition({-8.0f + (i % 10) * 1.6f, -3.0f + (i / 10) * 1.5f, 0});
            sk->skeletonData = data;
            go->setActive(true);
            sk->initialize(true);
            sk->setAnimation(i % 2 ? "fight" : "IDLE", true);
        }
        e.runFrames(2);
    }
};

// Heap allocations per frame (`step`), once the first frame has warmed every buffer.
template <class Step>
void countAllocations(benchmark::State& state, Step step) {
    step();
    long before = bench::allocations.load();
    long frames = 0;
    for (auto _ : state) {
        step();
        ++frames;
    }
#ifdef BENCH_ALLOCATIONS_COUNTED
    state.counters["allocs_per_frame"] =
        frames ? static_cast<double>(bench::allocations.load() - before) / frames : 0;
#else
    (void)before;
    (void)frames;
#endif
}

void BM_Sprites(benchmark::State& state) {
    Scene s;
    s.sprites(static_cast<int>(state.range(0)), "sprites/balloon_red");
    countAllocations(state, [&] { s.r->render(); });
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Sprites)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_Rectangles(benchmark::State& state) {
    Scene s;
    s.sprites(static_cast<int>(state.range(0)), nullptr);
    countAllocations(state, [&] { s.r->render(); });
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Rectangles)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

struct Idle : Component {};

// A scene of n objects with a few components each, one in ten of them a sprite, drawn only on
// demand.
void fillNotDrawn(Scene& s, int n) {
    s.r->setDrawOnDemand(true);
    for (int i = 0; i < n; ++i) {
        GameObject* go = s.e.createObject("o");
        go->transform().setPosition({-8.0f + (i % 40) * 0.4f, -4.5f + (i / 40 % 22) * 0.4f, 0});
        for (int k = 0; k < 4; ++k) go->addComponent<Idle>();
        if (i % 10 == 0) go->addComponent<SpriteRenderer>();
    }
}

// A frame that is not drawn (off screen, nobody reads it): the cost of finding what to draw and
// keeping visibility up to date.
void BM_FrameNotDrawn(benchmark::State& state) {
    Scene s;
    int n = static_cast<int>(state.range(0));
    fillNotDrawn(s, n);
    for (auto _ : state) s.r->render();
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_FrameNotDrawn)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The same at 1,000 and 10,000 objects side by side, frames of each run in turn: the cost per
// object should not grow with the scene.
void BM_FrameNotDrawnPerObject(benchmark::State& state) {
    Scene small, large;
    fillNotDrawn(small, 1000);
    fillNotDrawn(large, 10000);
    std::vector<double> ts, tl;
    for (auto _ : state) {
        auto t0 = bench::Clock::now();
        for (int i = 0; i < 10; ++i) small.r->render();
        auto t1 = bench::Clock::now();
        large.r->render();
        auto t2 = bench::Clock::now();
        ts.push_back(bench::seconds(t0, t1) / 10 / 1000);
        tl.push_back(bench::seconds(t1, t2) / 10000);
        state.SetIterationTime(bench::seconds(t0, t2));
    }
    double ms = bench::median(ts), ml = bench::median(tl);
    state.counters["ns_per_object_1000"] = ms * 1e9;
    state.counters["ns_per_object_10000"] = ml * 1e9;
    state.counters["ratio"] = ms > 0 ? ml / ms : 0;
    bench::figure("a frame not drawn, cost per object, 10000 objects against 1000",
                  bench::fixed(ml / ms) + "x (" + bench::fixed(ml * 1e9) + " ns)",
                  "1000 objects " + bench::fixed(ms * 1e9) + " ns", "<= 1.3x",
                  bench::verdict(ml <= 1.3 * ms));
}
BENCHMARK(BM_FrameNotDrawnPerObject)
    ->Iterations(bench::iterations(300))
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// Heap allocations per frame after `frames` frames, or -1 when they are not counted here.
template <class Step>
double allocationsPerFrame(Step step, int frames) {
    long before = bench::allocations.load();
    for (int i = 0; i < frames; ++i) step();
    if (!bench::allocationsCounted()) return -1;
    return static_cast<double>(bench::allocations.load() - before) / frames;
}

// One row of the figures' table: the median frame and the allocations per frame of a scene,
// drawn or not, against the goals.
template <class Step>
void effectsFigure(benchmark::State& state, const std::string& what, bool drawn, Step step,
                   double goalMs) {
    step();
    std::vector<double> t;
    for (auto _ : state) {
        auto t0 = bench::Clock::now();
        step();
        auto t1 = bench::Clock::now();
        t.push_back(bench::seconds(t0, t1));
        state.SetIterationTime(bench::seconds(t0, t1));
    }
    double allocs = allocationsPerFrame(step, 20);
    double ms = bench::median(t) * 1e3;
    state.counters["ms_per_frame"] = ms;
    state.counters["allocs_per_frame"] = allocs;
    std::string measured = (ms < 1 ? bench::fixed(ms * 1e3, 0) + " us" : bench::fixed(ms) + " ms");
    std::string counted = allocs < 0 ? "not counted" : bench::fixed(allocs, 0);
    bool met = allocs == 0 && (goalMs <= 0 || ms <= goalMs);
    bench::figure(what + (drawn ? ", drawn" : ", not drawn") + ": frame / heap allocations",
                  measured + " / " + counted, "",
                  (goalMs > 0 ? "<= " + bench::fixed(goalMs, 1) + " ms / 0" : "0 allocations"),
                  allocs < 0 ? "" : bench::verdict(met));
}

// Whole frames of 20 particle systems (2,000 live particles): simulation, then the render step
// drawing them or, off screen on demand, not.
void BM_Particles(benchmark::State& state) {
    Scene s;
    bool drawn = state.range(1) != 0;
    s.r->setDrawOnDemand(!drawn);
    s.particles(static_cast<int>(state.range(0)));
    long live = 0;
    for (auto* ps : s.e.findObjectsOfType<ParticleSystem>()) live += ps->particleCount();
    state.counters["live"] = static_cast<double>(live);
    effectsFigure(
        state,
        "a frame of " + std::to_string(state.range(0)) + " particle systems, " +
            std::to_string(live) + " live particles",
        drawn, [&] { s.e.frame(); }, drawn ? 0 : 0.2);
}
BENCHMARK(BM_Particles)
    ->ArgNames({"systems", "drawn"})
    ->Args({20, 0})
    ->Args({20, 1})
    ->Iterations(bench::iterations(300))
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// Whole frames of 50 animated heroes of the content, drawn and not drawn.
void BM_Skeletons(benchmark::State& state) {
    Scene s;
    bool drawn = state.range(1) != 0;
    s.r->setDrawOnDemand(!drawn);
    s.heroes(static_cast<int>(state.range(0)));
    effectsFigure(
        state, "a frame of " + std::to_string(state.range(0)) + " animated skeletons", drawn,
        [&] { s.e.frame(); }, 0);
}
BENCHMARK(BM_Skeletons)
    ->ArgNames({"skeletons", "drawn"})
    ->Args({50, 0})
    ->Args({50, 1})
    ->Iterations(bench::iterations(300))
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

void BM_UiPanel(benchmark::State& state) {
    Scene s;
    GameObject* canvas = s.e.createObject("UI");
    canvas->addComponent<Canvas>();
    auto panel = Sprite::load(s.e.world(), "sprites/panel");
    for (int i = 0; i < state.range(0); ++i) {
        GameObject* w = s.e.createObject("w", &canvas->transform());
        auto* rt = w->addComponent<RectTransform>();
        rt->sizeDelta = {200, 60};
        w->transform().setLocalPosition({-500.0f + (i % 5) * 240.0f, -300.0f + (i / 5) * 70.0f, 0});
        w->addComponent<Image>()->setSprite(panel);
        GameObject* label = s.e.createObject("label", &w->transform());
        label->addComponent<RectTransform>()->sizeDelta = {200, 60};
        auto* t = label->addComponent<Text>();
        t->text = "Level " + std::to_string(i + 1);
        t->fontSize = 24;
        t->alignment = TextAnchor::MiddleCenter;
    }
    for (auto _ : state) s.r->render();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_UiPanel)->Arg(10)->Arg(40)->Unit(benchmark::kMillisecond);

void BM_CaptureFullFrame(benchmark::State& state) {
    Scene s;
    s.sprites(100, "sprites/block_wood");
    s.r->render();
    for (auto _ : state) benchmark::DoNotOptimize(s.r->capture(0, 0, 1280, 720));
}
BENCHMARK(BM_CaptureFullFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
