#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/debug_log.hpp"
#include "engine/core/math.hpp"
#include "engine/core/screen.hpp"
#include "engine/scene/engine_system.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/load_context.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/scene/scheduler.hpp"
#include "engine/scene/template_store.hpp"
#include "engine/storage/storage.hpp"
#include "engine/time/time.hpp"

namespace engine {

// The object world and all the state of one run: every live object, their lifecycle (awake,
// enable, start, disable, destroy), lookups, the clock, routines, templates and scenes they run
// on, the systems (physics, input, rendering...), the services (caches, stores) and the debug
// log. Objects and components reach it through their own pointer (`Component::world()`), never
// through a global, so two worlds in one process share nothing. The engine owns one and drives it
// from the frame.
class World {
  public:
    explicit World(std::string contentDir);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    const std::string& contentDir() const { return contentDir_; }
    // This run's debug log; the stores and the platform services are handed it, and tests
    // capture it to read what the run said. It outlives everything else in the world.
    DebugLog& log() { return log_; }
    Clock& clock() { return clock_; }
    const Clock& clock() const { return clock_; }
    Time& time() { return time_; }
    Scheduler& scheduler() { return scheduler_; }
    SceneManager& scenes() { return scenes_; }
    TemplateStore& templates() { return templates_; }
    // A run without a window: the renderer draws off screen, links are recorded, not opened.
    bool headless() const { return headless_; }
    Screen& screen() { return screen_; }
    const Screen& screen() const { return screen_; }
    void setHeadless(bool headless) { headless_ = headless; }

    // The systems, one of each type in SystemRegistry, made by startSystems in the table's
    // order; null for a type that was not registered or before the start.
    template <class S>
    S* system() const {
        for (auto& [type, s] : systems_)
            if (type == typeid(S)) return static_cast<S*>(s.get());
        return nullptr;
    }
    void startSystems();
    // Drops the systems (after shutdown: destroyed components still call them).
    void stopSystems();
    template <class Fn>
    void forEachSystem(Fn&& fn) {
        for (auto& entry : systems_) fn(*entry.second);
    }

    // A service of this world (a cache, a store, a list): made on first use from the world
    // (`T(World&)`), from its log (`T(DebugLog&)`, for services below the world) or by default,
    // dropped with the world after the systems.
    template <class T>
    T& service() {
        auto it = services_.find(typeid(T));
        if (it == services_.end()) {
            std::shared_ptr<T> made;
            if constexpr (std::is_constructible_v<T, World&>)
                made = std::make_shared<T>(*this);
            else if constexpr (std::is_constructible_v<T, DebugLog&>)
                made = std::make_shared<T>(log_);
            else
                made = std::make_shared<T>();
            it = services_.emplace(typeid(T), std::move(made)).first;
        }
        return *static_cast<T*>(it->second.get());
    }

    // Counts every change of any transform's placement or parent in this world, so that a
    // system can tell that nothing moved since it last looked.
    std::uint64_t transformEdits() const { return transformEdits_; }
    void noteTransformEdit() { ++transformEdits_; }
    // Moves on whenever a component that hears contacts appears in this world.
    std::uint64_t contactHookEpoch() const { return contactHookEpoch_; }
    void contactListenersChanged() { ++contactHookEpoch_; }

    // The data folder and the stores in it; they outlive everything else in the world, so that
    // what objects write on their way out is kept.
    Storage& storage() { return storage_; }
    DataFolder& dataFolder() { return storage_.folder(); }
    PlayerPrefs& prefs() { return storage_.prefs(); }
    SaveFileStore& saveFiles() { return storage_.saveFiles(); }

    // Quit flushes storage first; the run ends at the end of the frame.
    void requestQuit();
    bool quitRequested() const { return quitRequested_; }

    // Objects.
    GameObject* createObject(const std::string& name, Transform* parent = nullptr);
    // Clones an object tree (a template root or a scene object); awake and enable run before
    // this returns. Under a parent the clone keeps its local placement and is the last child.
    GameObject* instantiate(GameObject* original, Transform* parent = nullptr);
    // Position in metres, Euler angles in degrees (world space).
    GameObject* instantiate(GameObject* original, Vec3 position, Vec3 euler,
                            Transform* parent = nullptr);
    // Marks the target dead now (delay 0) or after `delay` scaled seconds; freed at the end of
    // the frame. Destroying twice is harmless.
    void destroy(Object* target, float delay = 0);
    void dontDestroyOnLoad(GameObject* go);

    // An active object by name, or by path "Root/child" from a root.
    GameObject* find(const std::string& nameOrPath) const;
    std::vector<GameObject*> findGameObjectsWithTag(const std::string& tag) const;
    template <class T>
    T* findObjectOfType() const {
        for (auto& go : objects_)
            if (go->isAlive() && go->activeInHierarchy())
                if (T* c = go->getComponent<T>()) return c;
        return nullptr;
    }
    template <class T>
    std::vector<T*> findObjectsOfType() const {
        std::vector<T*> out;
        for (auto& go : objects_)
            if (go->isAlive() && go->activeInHierarchy())
                for (T* c : go->getComponents<T>()) out.push_back(c);
        return out;
    }
    // In creation order; dead objects stay listed until the end of the frame.
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

    // Lifecycle plumbing used by objects, components and the scene builder.
    GameObject* adopt(std::unique_ptr<GameObject> go);
    // Adopts a whole built scene, in order.
    void adoptAll(std::vector<std::unique_ptr<GameObject>>& made);
    void activateTree(GameObject* go);
    void deactivateTree(GameObject* go);
    void componentEnabledChanged(Component* c);
    void componentAttached(Component* c);
    void awakeNew(const std::vector<GameObject*>& roots);
    // Copies a tree without waking it: every copy goes to `out` (root first, parents before
    // children) and the old-to-new table is filled; returns the root.
    GameObject* cloneTree(const GameObject* original, RemapTable& map,
                          std::vector<std::unique_ptr<GameObject>>& out);
    // Tears the scene down and frees it now (scene switch).
    void unloadScene();
    // Destroys and frees everything, templates included (the engine's shutdown).
    void shutdown();

    // Frame steps, called by the engine's frame loop.
    void runStarts();
    void runFixedUpdates() { runHook(fixedHooks_, &Component::fixedUpdate); }
    void runUpdates() { runHook(updateHooks_, &Component::update); }
    void runLateUpdates() { runHook(lateHooks_, &Component::lateUpdate); }
    // Frees what was destroyed this frame.
    void cleanup();

  private:
    // Components with one per-frame hook whose onEnable ran without a matching onDisable, in
    // frame order: object creation order, then component order on the object.
    using HookList = std::vector<Component*>;
    void runHook(HookList& list, void (Component::*hook)());
    void callEnable(Component* c);
    void callDisable(Component* c);
    void listInsert(HookList& list, Component* c);
    void listErase(HookList& list, Component* c);
    void destroyNow(GameObject* go);
    void destroyComponent(Component* c);
    void collectTree(GameObject* go, std::vector<GameObject*>& out);

    std::string contentDir_;
    // First made, last gone: everything below may log on its way out.
    DebugLog log_;
    Storage storage_{log_};
    // Declared early, so that they go late.
    std::map<std::type_index, std::shared_ptr<void>> services_;
    std::vector<std::pair<std::type_index, std::unique_ptr<EngineSystem>>> systems_;
    bool headless_ = true;
    Screen screen_;
    bool quitRequested_ = false;
    Clock clock_;
    Time time_{clock_};
    // Bumped by every change of a transform's placement or parent, and by every component that
    // hears contacts joining; systems compare them to what they saw last.
    std::uint64_t transformEdits_ = 0;
    std::uint64_t contactHookEpoch_ = 1;
    Scheduler scheduler_;
    SceneManager scenes_;
    TemplateStore templates_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Ref<Component>> pendingStart_;
    std::vector<Ref<Component>> startsKept_;  // runStarts' scratch
    HookList updateHooks_, fixedHooks_, lateHooks_;
    std::uint64_t hookVersion_ = 0;  // bumped when a hook list changes
    std::uint64_t nextObjectSeq_ = 1;
    bool needsCleanup_ = false;
};

}  // namespace engine
