#pragma once
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/scene/game_object.hpp"
#include "engine/scene/load_context.hpp"

namespace engine {

class World;

// Builds objects from scene data without waking them. Errors are reported through the
// context with the file, object path and field; a bad part is skipped, never fatal.
class SceneBuilder {
public:
    SceneBuilder(World& world, LoadContext& ctx, ObjectHome home,
                 std::vector<std::unique_ptr<GameObject>>& sink)
        : world_(world), ctx_(ctx), home_(home), sink_(sink) {}

    GameObject* build(const nlohmann::json& desc, Transform* parent, const std::string& path);
    // Applies "name", "tag", "active", "transform" and "components" of desc to an object; on a
    // placed template, components of a type it has already are changed rather than added.
    void apply(GameObject* go, const nlohmann::json& desc, const std::string& path, bool placed);
    void applyComponent(GameObject* go, const nlohmann::json& desc, bool placedTemplate);

private:
    World& world_;
    LoadContext& ctx_;
    ObjectHome home_;
    std::vector<std::unique_ptr<GameObject>>& sink_;
};

}  // namespace engine
