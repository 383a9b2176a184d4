#pragma once
#include <memory>

#include "engine/core/math.hpp"
#include "engine/core/rect.hpp"
#include "engine/render/sprite.hpp"
#include "engine/scene/component.hpp"

namespace engine {

// How a sprite fills the renderer: at its own size, stretched to `size`, or repeated at its
// own size over `size` (the last row and column cut to fit).
enum class SpriteDrawMode { Simple, Sliced, Tiled };

// Draws a sprite at its object's placement (position, z rotation, scale), tinted and flipped.
// Lower sorting orders draw first; equal orders draw in creation order. Without a sprite (or
// with a sprite that has no image) it draws a rectangle of `size` world units in `color`.
// A `size` that is set counts in every draw mode; left at zero, the sprite's own size counts
// (one unit square without a sprite).
class SpriteRenderer : public Component {
  public:
    std::shared_ptr<Sprite> sprite;
    Color color = Color::white();
    bool flipX = false;
    bool flipY = false;
    int sortingOrder = 0;
    Vec2 size{0, 0};
    SpriteDrawMode drawMode = SpriteDrawMode::Simple;

    // Drawn size before the object's scale: `size` when set, else the sprite's own size.
    Vec2 localSize() const;
    // World-space bounding box of the drawn quad.
    Rect bounds() const { return boundsAt(transform()); }
    // The same with the object's transform at hand.
    Rect boundsAt(const Transform& t) const;
    // Seen by the main camera at the last render step.
    bool isVisible() const { return visible_; }

    void onEnable() override;
    void onDisable() override;

  private:
    friend class Renderer;
    bool visible_ = false;
};

}  // namespace engine
