// What a frame costs to draw off screen at 1280x720: sprites, UI, and reading the frame back;
// heap allocations per drawn frame; and what a frame that is not drawn costs a scene of many
// objects (finding what to draw, keeping visibility up to date).
#define BENCH_COUNT_ALLOCATIONS
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "bench_support.hpp"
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
};

// Heap allocations per frame drawn, once the first frame has warmed every buffer.
void countAllocations(benchmark::State& state, Renderer& r) {
    r.render();
    long before = bench::allocations.load();
    long frames = 0;
    for (auto _ : state) {
        r.render();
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
    countAllocations(state, *s.r);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Sprites)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_Rectangles(benchmark::State& state) {
    Scene s;
    s.sprites(static_cast<int>(state.range(0)), nullptr);
    countAllocations(state, *s.r);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Rectangles)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

struct Idle : Component {};

// A frame that is not drawn (off screen, nobody reads it) in a scene of N objects with a few
// components each, one in ten of them a sprite: the cost of finding what to draw.
void BM_FrameNotDrawn(benchmark::State& state) {
    Scene s;
    s.r->setDrawOnDemand(true);
    int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        GameObject* go = s.e.createObject("o");
        go->transform().setPosition({-8.0f + (i % 40) * 0.4f, -4.5f + (i / 40 % 22) * 0.4f, 0});
        for (int k = 0; k < 4; ++k) go->addComponent<Idle>();
        if (i % 10 == 0) go->addComponent<SpriteRenderer>();
    }
    for (auto _ : state) s.r->render();
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_FrameNotDrawn)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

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
