#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/load_context.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/scene/template_store.hpp"
#include "engine/time/scheduler.hpp"
#include "engine/time/time.hpp"

namespace engine {

// The object world: every live object, their lifecycle (awake, enable, start, disable,
// destroy), lookups, and the clock, routines, templates and scenes they run on. Objects and
// components reach it through their own pointer (`GameObject::world()`); the engine owns one
// and drives it from the frame loop.
class World {
  public:
    explicit World(std::string contentDir);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    const std::string& contentDir() const { return contentDir_; }
    Clock& clock() { return clock_; }
    const Clock& clock() const { return clock_; }
    Scheduler& scheduler() { return scheduler_; }
    SceneManager& scenes() { return scenes_; }
    TemplateStore& templates() { return templates_; }
    // Called after a scene was torn down, so the platform services can drop what they held.
    void setSceneUnloadedListener(std::function<void()> fn) { sceneUnloaded_ = std::move(fn); }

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
    Clock clock_;
    Scheduler scheduler_;
    SceneManager scenes_;
    TemplateStore templates_;
    std::function<void()> sceneUnloaded_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Ref<Component>> pendingStart_;
    HookList updateHooks_, fixedHooks_, lateHooks_;
    std::uint64_t hookVersion_ = 0;  // bumped when a hook list changes
    std::uint64_t nextObjectSeq_ = 1;
    bool needsCleanup_ = false;
};

}  // namespace engine
