#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/scene/engine_system.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/load_context.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/scene/scheduler.hpp"
#include "engine/scene/system_order.hpp"
#include "engine/scene/system_registry.hpp"
#include "engine/scene/template_store.hpp"
#include "engine/scene/world.hpp"
#include "engine/time/time.hpp"

namespace engine {

// How an engine starts: its content folder, its data folder (empty: the default one), whether
// it has a window, its screen in pixels.
struct EngineConfig {
    std::string contentDir = CONTENT_DIR;
    std::filesystem::path dataDir;
    bool headless = true;
    int width = 1280;
    int height = 720;
};

// Owns one world (with its systems and services) and runs its frame in the pinned order; two
// engines in one process run side by side.
class Engine {
  public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    const EngineConfig& config() const { return config_; }
    // Pixels.
    void setScreenSize(int w, int h);

    // One frame in the pinned order; dt in real seconds.
    void frame(double dt = 1.0 / 60.0);
    void runFrames(int n, double dt = 1.0 / 60.0);
    void runSeconds(double seconds, double dt = 1.0 / 60.0);

    World& world() { return world_; }
    Clock& clock() { return world_.clock(); }
    Scheduler& scheduler() { return world_.scheduler(); }
    SceneManager& scenes() { return world_.scenes(); }
    TemplateStore& templates() { return world_.templates(); }

    template <class S>
    S* system() {
        return world_.system<S>();
    }

    // The world's objects, for game code (see World).
    GameObject* createObject(const std::string& name, Transform* parent = nullptr) {
        return world_.createObject(name, parent);
    }
    GameObject* instantiate(GameObject* original, Transform* parent = nullptr) {
        return world_.instantiate(original, parent);
    }
    GameObject* instantiate(GameObject* original, Vec3 position, Vec3 euler,
                            Transform* parent = nullptr) {
        return world_.instantiate(original, position, euler, parent);
    }
    void destroy(Object* target, float delay = 0) { world_.destroy(target, delay); }
    void dontDestroyOnLoad(GameObject* go) { world_.dontDestroyOnLoad(go); }
    GameObject* find(const std::string& nameOrPath) const { return world_.find(nameOrPath); }
    std::vector<GameObject*> findGameObjectsWithTag(const std::string& tag) const {
        return world_.findGameObjectsWithTag(tag);
    }
    template <class T>
    T* findObjectOfType() const {
        return world_.findObjectOfType<T>();
    }
    template <class T>
    std::vector<T*> findObjectsOfType() const {
        return world_.findObjectsOfType<T>();
    }
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return world_.objects(); }

    // Quit flushes storage first; the run ends at the end of the frame.
    void requestQuit() { world_.requestQuit(); }
    bool quitRequested() const { return world_.quitRequested(); }

    GameObject* adopt(std::unique_ptr<GameObject> go) { return world_.adopt(std::move(go)); }
    void awakeNew(const std::vector<GameObject*>& roots) { world_.awakeNew(roots); }
    GameObject* cloneTree(const GameObject* original, RemapTable& map,
                          std::vector<std::unique_ptr<GameObject>>& out) {
        return world_.cloneTree(original, map, out);
    }
    void unloadScene() { world_.unloadScene(); }

  private:
    EngineConfig config_;
    World world_;
};

}  // namespace engine
