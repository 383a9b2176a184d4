#pragma once
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/scene/game_object.hpp"
#include "engine/scene/load_context.hpp"

namespace engine {

class DebugLog;
class World;

// Builds objects from scene data without waking them. Errors are reported through the
// context with the file, object path and field; a bad part is skipped, never fatal.
class SceneBuilder {
public:
    SceneBuilder(World& world, LoadContext& ctx, ObjectHome home,
                 std::vector<std::unique_ptr<GameObject>>& sink)
        : world_(world), ctx_(ctx), home_(home), sink_(sink) {}

    // Builds a scene document into roots: the roots of the scene named by its "base" first
    // (bases may have bases), then its own "objects", then its "modify" entries, each changing
    // the object at "path" (a root's name, then children) as a placed template is changed.
    // Each root's data is let go once it is built, while its memory is still warm.
    void buildScene(nlohmann::json& doc, std::vector<GameObject*>& roots,
                    const std::string& sceneName = "");
    GameObject* build(const nlohmann::json& desc, Transform* parent, const std::string& path);
    // Applies "name", "tag", "active", "transform" and "components" of desc to an object; on a
    // placed template, components of a type it has already are changed rather than added.
    void apply(GameObject* go, const nlohmann::json& desc, const std::string& path, bool placed);
    void applyComponent(GameObject* go, const nlohmann::json& desc, bool placedTemplate);

    // Scene and template files: larger ones, and documents nested deeper, are refused whole
    // (everything that walks them, the error texts included, may then recurse safely).
    static constexpr std::size_t kMaxFileBytes = 16u * 1024u * 1024u;
    static constexpr int kMaxDocumentDepth = 400;
    // Objects below objects; deeper children are an error and skipped.
    static constexpr int kMaxChildDepth = 128;
    // Parses scene data text; false with one line on `log` naming the file when it is refused.
    static bool parse(DebugLog& log, const std::string& text, const std::string& file,
                      nlohmann::json& doc);

  private:
    void buildLayer(nlohmann::json& doc, std::vector<GameObject*>& roots,
                    std::vector<std::string>& bases);
    void buildBase(const nlohmann::json& name, std::vector<GameObject*>& roots,
                   std::vector<std::string>& bases);
    void modify(const nlohmann::json& entries, const std::vector<GameObject*>& roots);

    World& world_;
    LoadContext& ctx_;
    ObjectHome home_;
    std::vector<std::unique_ptr<GameObject>>& sink_;
    int depth_ = 0;  // of the object being built, below its root
};

}  // namespace engine
