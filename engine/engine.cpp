/*
 * Drives a world and a list of systems through one frame at a time. The systems come from a
 * registry that is filled before an engine is built and kept sorted, so walking the list gives the
 * pinned order. The constructor makes its engine the current one and takes over the clock and the
 * screen size; the destructor puts the earlier ones back, so nested engines must end in reverse
 * order of creation.
 */
#include "engine/engine.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "engine/core/debug_log.hpp"
#include "engine/core/screen.hpp"
#include "engine/platform/app_quit.hpp"

namespace engine {
namespace {
Engine* current = nullptr;

// A local static is built on first use, so registrations made while other globals are still being
// initialised find a live list.
std::vector<SystemRegistry::Item>& systemItems() {
    static std::vector<SystemRegistry::Item> items;
    return items;
}
}  // namespace

bool SystemRegistry::add(SystemOrder order, std::type_index type, Factory f) {
    auto& items = systemItems();
    for (auto& item : items) {
        if (item.order == order) {
            std::fprintf(stderr, "two engine systems share one place in SystemOrder: %s and %s\n",
                         item.type.name(), type.name());
            std::abort();
        }
    }
    items.push_back({order, type, std::move(f)});
    // Registration order depends on static initialisation, so sorting after each insertion makes
    // the order independent of it.
    std::sort(items.begin(), items.end(),
              [](const Item& a, const Item& b) { return a.order < b.order; });
    return true;
}

const std::vector<SystemRegistry::Item>& SystemRegistry::items() {
    return systemItems();
}

Engine::Engine(EngineConfig config) : config_(std::move(config)), world_(config_.contentDir) {
    previous_ = current;
    current = this;
    previousClock_ = Time::useClock(&world_.clock());
    previousWidth_ = Screen::width();
    previousHeight_ = Screen::height();
    Screen::setSize(config_.width, config_.height);
    AppQuit::clear();
    world_.setSceneUnloadedListener([this] {
        for (auto& [_, s] : systems_) s->sceneUnloaded();
    });
    world_.scenes().scanContent(config_.contentDir);
    // A factory gets this engine half built: asking it for another system finds those earlier in
    // the order and gives null for later ones.
    for (auto& item : SystemRegistry::items())
        systems_.emplace_back(item.type, item.factory(*this));
}

Engine::~Engine() {
    // The world shuts down while the systems still exist, because its unload listener walks
    // systems_. The listener goes before the members are destroyed, as it captures this.
    world_.shutdown();
    systems_.clear();
    world_.setSceneUnloadedListener(nullptr);
    Screen::setSize(previousWidth_, previousHeight_);
    Time::useClock(previousClock_);
    current = previous_;
}

Engine& Engine::get() {
    if (!current) {
        std::fprintf(stderr, "no engine is running\n");
        std::abort();
    }
    return *current;
}

Engine* Engine::instance() {
    return current;
}

void Engine::setScreenSize(int w, int h) {
    config_.width = w;
    config_.height = h;
    Screen::setSize(w, h);
}

// --- the frame -------------------------------------------------------------------------------

void Engine::frame(double dt) {
    if (dt < 0) dt = 0;
    Clock& c = world_.clock();
    Scheduler& scheduler = world_.scheduler();
    ++c.frame;
    // Unscaled time takes the whole dt, while scaled time and the accumulator take the capped one,
    // so a long stall brings a limited number of fixed steps at a given time scale.
    double capped = std::min(dt, Time::kMaxDeltaTime);
    c.unscaledDeltaTime = static_cast<float>(dt);
    c.unscaledTime += dt;
    c.deltaTime = static_cast<float>(capped * c.timeScale);
    c.scaledTime += c.deltaTime;

    for (auto& [_, s] : systems_) s->beginFrame();

    c.accumulator += c.deltaTime;
    const double step = Time::kFixedDeltaTime;
    // The 1e-9 lets an accumulator that rounding left just under one step still run it. The
    // remainder may then be slightly negative and carries into the next frame.
    while (c.accumulator + 1e-9 >= step) {
        c.accumulator -= step;
        c.fixedTime += step;
        c.inFixed = true;
        world_.runStarts();
        world_.runFixedUpdates();
        for (auto& [_, s] : systems_) s->physicsStep(Time::kFixedDeltaTime);
        scheduler.runFixedStep();
        c.inFixed = false;
    }

    for (auto& [_, s] : systems_) s->uiDispatch();

    // Runs again outside the fixed loop, since a short frame may have no fixed step at all.
    world_.runStarts();
    world_.runUpdates();

    scheduler.runRoutines();
    scheduler.runInvokes();
    scheduler.runDelayedDestroys();

    for (auto& [_, s] : systems_) s->afterUpdate(c.deltaTime, static_cast<float>(dt));

    world_.runLateUpdates();

    for (auto& [_, s] : systems_) s->render();

    scheduler.runEndOfFrame();

    world_.cleanup();
    world_.scenes().processPending();
    for (auto& [_, s] : systems_) s->endFrame();
}

void Engine::runFrames(int n, double dt) {
    for (int i = 0; i < n && !quitRequested(); ++i) frame(dt);
}

void Engine::requestQuit() {
    AppQuit::request();
}

bool Engine::quitRequested() const {
    return AppQuit::requested();
}

void Engine::runSeconds(double seconds, double dt) {
    // Adding 0.5 rounds to the nearest whole frame: 1 second at 0.3 gives 3.83, cut to 3 frames.
    int n = static_cast<int>(seconds / dt + 0.5);
    runFrames(n, dt);
}

}  // namespace engine
