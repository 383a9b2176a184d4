#pragma once
#include <memory>
#include <string>

#include "engine/core/math.hpp"
#include "engine/core/rect.hpp"
#include "engine/render/texture.hpp"

namespace engine {

class World;

// A region of a texture placed in the world: its size in world units is the region's size in
// pixels over pixelsPerUnit, centred on the pivot (0..1 of the region, default the middle).
class Sprite {
  public:
    static constexpr float kDefaultPixelsPerUnit = 100.0f;

    // content/<path>.png as a whole-image sprite, shared by every user of the same path; null
    // (logged) when the file is missing or does not decode.
    static std::shared_ptr<Sprite> load(World& world, const std::string& path);
    // A region of a texture (pixels, origin bottom-left), clipped to the texture.
    static std::shared_ptr<Sprite> create(std::shared_ptr<Texture> texture, Rect region,
                                          Vec2 pivot = {0.5f, 0.5f},
                                          float pixelsPerUnit = kDefaultPixelsPerUnit);
    // No image: drawn as a tinted rectangle of this size in world units.
    static std::shared_ptr<Sprite> blank(Vec2 worldSize);

    const std::shared_ptr<Texture>& texture() const { return texture_; }
    const Rect& rect() const { return rect_; }
    Vec2 pivot() const { return pivot_; }
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    // Size in world units.
    Vec2 size() const { return size_; }
    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }

  private:
    std::shared_ptr<Texture> texture_;
    Rect rect_;
    Vec2 pivot_{0.5f, 0.5f};
    float pixelsPerUnit_ = kDefaultPixelsPerUnit;
    Vec2 size_{1, 1};
    std::string name_;
};

}  // namespace engine
