#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/load_context.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/scene/template_store.hpp"
#include "engine/time/scheduler.hpp"
#include "engine/time/time.hpp"

namespace engine {

struct EngineConfig {
    std::string contentDir = CONTENT_DIR;
    bool headless = true;
    int width = 1280;
    int height = 720;
};

class Engine;

// A platform service driven by the frame (input, physics, UI, tweens, audio, rendering).
// Each registers itself with ENGINE_SYSTEM and gets one instance per engine.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void beginFrame() {}                      // input snapshot
    virtual void physicsStep(float) {}                // one fixed step, after the fixed hooks
    virtual void uiDispatch() {}                      // pointer over widgets, clicks
    virtual void afterUpdate(float, float) {}         // tweens (scaled, real delta)
    virtual void render() {}                          // draw the frame
    virtual void endFrame() {}                        // after destroy cleanup
    virtual void sceneUnloaded() {}                   // the old scene is gone
};

class SystemRegistry {
public:
    using Factory = std::function<std::unique_ptr<EngineSystem>(Engine&)>;
    static bool add(int order, std::type_index type, Factory f);
    struct Item {
        int order;
        std::type_index type;
        Factory factory;
    };
    static const std::vector<Item>& items();
};

class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& get();
    static Engine* instance();

    const EngineConfig& config() const { return config_; }
    void setScreenSize(int w, int h) {
        config_.width = w;
        config_.height = h;
    }

    // One frame in the pinned order; dt in real seconds.
    void frame(double dt = 1.0 / 60.0);
    void runFrames(int n, double dt = 1.0 / 60.0);
    void runSeconds(double seconds, double dt = 1.0 / 60.0);

    Clock& clock() { return clock_; }
    Scheduler& scheduler() { return scheduler_; }
    SceneManager& scenes() { return scenes_; }
    TemplateStore& templates() { return templates_; }

    template <class S>
    S* system() {
        for (auto& [t, s] : systems_)
            if (t == typeid(S)) return static_cast<S*>(s.get());
        return nullptr;
    }

    // Objects.
    GameObject* createObject(const std::string& name, Transform* parent = nullptr);
    // Clones an object tree (a template root or a scene object); awake and enable run before
    // this returns. Under a parent the clone keeps its local placement and is the last child.
    GameObject* instantiate(GameObject* original, Transform* parent = nullptr);
    GameObject* instantiate(GameObject* original, Vec3 position, Vec3 euler,
                            Transform* parent = nullptr);
    void destroy(Object* target, float delay = 0);
    void dontDestroyOnLoad(GameObject* go);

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
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

    // Quit flushes storage first; the run ends at the end of the frame.
    void requestQuit();
    bool quitRequested() const;

    // Lifecycle plumbing used by objects, components and the scene builder.
    GameObject* adopt(std::unique_ptr<GameObject> go);
    void activateTree(GameObject* go);
    void deactivateTree(GameObject* go);
    void componentEnabledChanged(Component* c);
    void componentAttached(Component* c);
    void awakeNew(const std::vector<GameObject*>& roots);
    // Copies a tree without waking it: every copy goes to `out` (root first, parents before
    // children) and the old-to-new table is filled; returns the root.
    GameObject* cloneTree(const GameObject* original, RemapTable& map,
                          std::vector<std::unique_ptr<GameObject>>& out);
    // Tears the scene down and frees it now (scene switch and shutdown).
    void unloadScene();

private:
    void runStarts();
    void forEachComponent(const std::function<void(Component&)>& fn);
    void destroyNow(GameObject* go);
    void destroyComponent(Component* c);
    void cleanup();
    void collectTree(GameObject* go, std::vector<GameObject*>& out);

    EngineConfig config_;
    Clock clock_;
    Scheduler scheduler_;
    SceneManager scenes_;
    TemplateStore templates_;
    std::vector<std::pair<std::type_index, std::unique_ptr<EngineSystem>>> systems_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Ref<Component>> pendingStart_;
    bool needsCleanup_ = false;
    Engine* previous_ = nullptr;
};

}  // namespace engine

#define ENGINE_SYSTEM(Type, Order)                                                    \
    [[maybe_unused]] static const bool engineSystem_##Type = ::engine::SystemRegistry::add( \
        Order, typeid(Type), [](::engine::Engine& e) { return std::make_unique<Type>(e); })
