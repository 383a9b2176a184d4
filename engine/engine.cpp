#include "engine/engine.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "engine/core/debug_log.hpp"

namespace engine {
Engine::Engine(EngineConfig config) : config_(std::move(config)), world_(config_.contentDir) {
    if (!config_.dataDir.empty()) world_.dataFolder().set(config_.dataDir);
    world_.screen().setSize(config_.width, config_.height);
    world_.setHeadless(config_.headless);
    world_.scenes().scanContent(config_.contentDir);
    world_.startSystems();
}

Engine::~Engine() {
    world_.shutdown();
    world_.stopSystems();
}

void Engine::setScreenSize(int w, int h) {
    config_.width = w;
    config_.height = h;
    world_.screen().setSize(w, h);
}

// --- the frame -------------------------------------------------------------------------------

// Each step has a name; comments elsewhere point at them as "frame step <name>".
void Engine::frame(double dt) {
    if (dt < 0) dt = 0;
    Clock& c = world_.clock();
    Scheduler& scheduler = world_.scheduler();
    ++c.frame;
    double capped = std::min(dt, Time::kMaxDeltaTime);
    c.unscaledDeltaTime = static_cast<float>(dt);
    c.unscaledTime += dt;
    c.deltaTime = static_cast<float>(capped * c.timeScale);
    c.scaledTime += c.deltaTime;

    // Step "input": the touch, pointer and key snapshot.
    world_.forEachSystem([](EngineSystem& s) { s.beginFrame(); });

    // Step "physics": Start, fixed hooks, the physics step and fixed-step waits, per 0.02 s.
    c.accumulator += c.deltaTime;
    const double step = Time::kFixedDeltaTime;
    while (c.accumulator + 1e-9 >= step) {
        c.accumulator -= step;
        c.fixedTime += step;
        c.inFixed = true;
        world_.runStarts();
        world_.runFixedUpdates();
        world_.forEachSystem([](EngineSystem& s) { s.physicsStep(Time::kFixedDeltaTime); });
        scheduler.runFixedStep();
        c.inFixed = false;
    }

    // Step "ui": pointer over widgets, clicks.
    world_.forEachSystem([](EngineSystem& s) { s.uiDispatch(); });

    // Step "update": Start of components not yet started, then the per-frame hooks.
    world_.runStarts();
    world_.runUpdates();

    // Step "routines": waits that are due, repeated invocations, delayed destroys.
    scheduler.runRoutines();
    scheduler.runInvokes();
    scheduler.runDelayedDestroys();

    // Step "tweens".
    const float realDt = static_cast<float>(dt);
    world_.forEachSystem([&](EngineSystem& s) { s.afterUpdate(c.deltaTime, realDt); });

    // Step "late": the late hooks.
    world_.runLateUpdates();

    // Step "render".
    world_.forEachSystem([](EngineSystem& s) { s.render(); });

    // Step "end of frame": end-of-frame waits.
    scheduler.runEndOfFrame();

    // Step "cleanup": what was destroyed is freed, then a pending scene switch.
    world_.cleanup();
    world_.scenes().processPending();
    world_.forEachSystem([](EngineSystem& s) { s.endFrame(); });
}

void Engine::runFrames(int n, double dt) {
    for (int i = 0; i < n && !quitRequested(); ++i) frame(dt);
}

void Engine::runSeconds(double seconds, double dt) {
    // Adding 0.5 rounds to the nearest whole frame: 1 second at 0.3 gives 3.83, cut to 3 frames.
    int n = static_cast<int>(seconds / dt + 0.5);
    runFrames(n, dt);
}

}  // namespace engine
