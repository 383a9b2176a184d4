#pragma once
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class World;

// A scene load in the background; routines can wait on it.
class AsyncOperation {
  public:
    bool isDone() const { return done; }
    float progress() const { return done ? 1.0f : 0.0f; }
    bool done = false;
    bool failed = false;
    std::string sceneName;
};

// Scenes by name (matched without regard to case) and the switch between them.
class SceneManager {
  public:
    explicit SceneManager(World& world) : world_(world) {}

    void scanContent(const std::string& contentDir);
    void addScene(const std::string& name, std::string jsonText);
    bool hasScene(const std::string& name) const { return !canonicalName(name).empty(); }
    // Every registered scene's name, as registered, ordered without regard to case.
    std::vector<std::string> sceneNames() const;
    // The registered spelling of a scene name, or "" when there is none.
    std::string canonicalName(const std::string& name) const;
    const std::string& activeSceneName() const { return active_; }

    // Switches at the end of the current frame.
    void loadScene(const std::string& name);
    // Switches at the end of the next frame; the operation is done once the scene is up.
    std::shared_ptr<AsyncOperation> loadSceneAsync(const std::string& name);
    // Tears the current scene down and builds the named one now (start-up and tests).
    bool loadNow(const std::string& name);
    // Builds a scene from JSON text now, under the given name (tests).
    bool loadFromText(const std::string& name, const std::string& jsonText);

    // Frame step "cleanup" (`Engine::frame`): the pending switch, if any.
    void processPending();
    // Errors reported while building the last scene.
    int lastLoadErrors() const { return lastErrors_; }
    // The text of a scene named by path, for a scene's "base": a registered scene, else the
    // file scenes/PATH.json of the content (bases live in sub-folders there). Sets `where` to
    // the file for error messages. Nothing when there is no such scene.
    std::optional<std::string> sceneText(const std::string& path, std::string& where) const;

  private:
    struct Source {
        std::string name;
        std::string path;
        std::optional<std::string> text;
    };
    bool build(const std::string& name, const std::string& file, nlohmann::json& doc);
    bool loadSource(const Source& src);

    World& world_;
    std::map<std::string, Source> scenes_;  // by lower-case name
    std::string active_;
    struct Pending {
        std::string name;
        std::shared_ptr<AsyncOperation> op;
        long dueFrame;
    };
    std::optional<Pending> pending_;
    int lastErrors_ = 0;
};

}  // namespace engine
