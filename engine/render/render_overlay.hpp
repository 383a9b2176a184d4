#pragma once
#include <functional>
#include <memory>

namespace engine {

class Renderer;

// What is drawn over the world each frame with the renderer's drawing calls (the UI). The
// layer above sets its world's maker when its system starts (`world.service<Source>()`); the
// renderer makes one overlay per opened window or surface and drops it when it closes.
class RenderOverlay {
  public:
    using Maker = std::function<std::unique_ptr<RenderOverlay>(Renderer&)>;
    struct Source {
        Maker make;
    };
    virtual ~RenderOverlay() = default;
    // Draws after the sprites, before the frame is shown.
    virtual void paint() = 0;
    virtual void endFrame() {}
};

}  // namespace engine
