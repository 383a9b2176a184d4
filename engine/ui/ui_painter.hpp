#pragma once
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/rect.hpp"
#include "engine/render/render_overlay.hpp"
#include "engine/render/text_cache.hpp"

namespace engine {

class Renderer;
class Graphic;
class Image;
class RawImage;
class Text;
class Sprite;

// Draws the UI canvases over the world: every drawn widget back to front (canvas order, then
// the hierarchy with siblings in order), faded by its canvas groups and clipped to the scroll
// views above it. Drawn as the renderer's overlay, with its drawing calls only.
class UiPainter : public RenderOverlay {
  public:
    explicit UiPainter(Renderer& renderer);

    void paint() override;
    void endFrame() override { texts_.endFrame(); }

    // The part of a rectangle an image shows for a fill amount, as triangles with their uv
    // (0..1 over the rectangle). Exposed for tests.
    static void fillShape(const Image& image, const Rect& rect, std::vector<Vec2>& points,
                          std::vector<Vec2>& uvs);

  private:
    void paintImage(const Image& image, const Rect& rect, Color tint);
    void paintRawImage(const RawImage& image, const Rect& rect, Color tint);
    void paintText(const Text& text, const Rect& rect, Color tint, float scale);

    Renderer& renderer_;
    TextCache texts_;
};

}  // namespace engine
