#pragma once
#include <memory>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/render/texture.hpp"
#include "engine/scene/component.hpp"

namespace engine {

// Draws a flat textured shape at its object's placement: a convex outline in the object's own
// space, each corner with its texture coordinate (0..1, v up), filled as a fan. Without a
// texture the outline is filled with `color`. Drawn among the sprites by sorting order.
class MeshRenderer : public Component {
  public:
    std::shared_ptr<Texture> texture;
    std::vector<Vec2> outline;
    std::vector<Vec2> uvs;
    Color color = Color::white();
    int sortingOrder = 0;

    void onEnable() override;
    void onDisable() override;
};

}  // namespace engine
