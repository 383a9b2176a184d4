#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/engine.hpp"
#include "engine/core/rect.hpp"
#include "engine/input/event_pump.hpp"
#include "engine/render/render_overlay.hpp"
#include "engine/render/texture.hpp"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine {

class SpriteRenderer;
class MeshRenderer;
class Camera;

// Draws each frame at the render step: the main camera's background, the active sprite
// renderers by sorting order (then creation order), then the overlay (the UI canvases). Inert until enable()
// opens a window or an off-screen surface, so engines built by tests cost nothing here; the
// visibility of sprites (onBecameInvisible) is kept up to date either way.
class Renderer : public EngineSystem {
  public:
    explicit Renderer(Engine& engine);
    ~Renderer() override;

    // The running engine's renderer (null without an engine).
    static Renderer* current();
    // Sets what every renderer draws over the world from now on (the UI registers itself).
    static bool setOverlayMaker(RenderOverlay::Maker maker);

    // A display to open a window on is named in the environment.
    static bool displayAvailable();

    // Opens a window of the screen's size, or with headless an off-screen software surface.
    // False (logged, still inert) when SDL cannot; `error()` says why.
    bool enable(bool headless, const std::string& title = "Bow and balloons");
    void disable();
    bool enabled() const { return sdl_ != nullptr; }
    bool headless() const { return surface_ != nullptr; }
    const std::string& error() const { return error_; }

    void render() override;
    void endFrame() override;

    // Off screen, draw only the frames that are read: the one after drawNextFrame(), or the
    // current one when capture() asks for pixels. A window draws every frame regardless.
    void setDrawOnDemand(bool on) { onDemand_ = on; }
    bool drawOnDemand() const { return onDemand_; }
    void drawNextFrame() { drawNext_ = true; }

    // Window events (see EventPump). Returns false once the window was closed. Does nothing
    // headless.
    bool pollEvents();

    // The pixels of a rectangle of the last drawn frame (screen pixels, origin bottom-left),
    // clipped to the screen; null when nothing is left after clipping. Inert: blank pixels.
    std::shared_ptr<Texture> capture(int x, int y, int w, int h);
    // Writes the last drawn frame as a PNG.
    bool saveScreenshot(const std::string& file);

    // Drawing, for the overlay: a quad given by its corners in screen pixels (origin
    // bottom-left, counter-clockwise from the bottom-left), textured with a region of a
    // texture (uv in 0..1, v up) or solid when the texture is null.
    void drawQuad(const Vec2 corners[4], const Texture* texture, const Rect& uv, Color tint);
    // An image region (pixels of the texture, origin bottom-left) over an axis-aligned
    // screen rectangle (origin bottom-left), solid when the texture is null; optionally turned
    // by `degrees` counter-clockwise about `pivot` (0..1 of the rectangle) and mirrored.
    void drawImage(const Rect& screen, const Texture* texture, const Rect& region, Color tint,
                   float degrees = 0, Vec2 pivot = {0.5f, 0.5f}, bool flipX = false,
                   bool flipY = false);
    // Triangles in screen pixels with per-vertex uv; for fills and cut shapes.
    void drawTriangles(const std::vector<Vec2>& points, const std::vector<Vec2>& uvs,
                       const Texture* texture, Color tint);
    // Limits drawing to a screen rectangle (origin bottom-left); none draws everywhere.
    void setClip(const std::optional<Rect>& clip);
    int frameWidth() const { return width_; }
    int frameHeight() const { return height_; }

    // Frames drawn since enable() (benchmarks, tests).
    long framesDrawn() const { return framesDrawn_; }

  private:
    struct CachedTexture {
        SDL_Texture* texture = nullptr;
        std::uint64_t revision = 0;
        long lastUsed = 0;
    };
    void updateVisibility(Camera* cam, const std::vector<SpriteRenderer*>& sprites);
    void drawFrame(Camera* cam, std::vector<SpriteRenderer*>& sprites);
    std::vector<SpriteRenderer*> collectSprites() const;
    void drawSprite(const SpriteRenderer& sr, const Camera& cam);
    std::vector<MeshRenderer*> collectMeshes() const;
    void drawMesh(const MeshRenderer& mr, const Camera& cam);
    SDL_Texture* upload(const Texture* texture);
    void dropTextures();
    void dropUnusedTextures();
    void present();
    static RenderOverlay::Maker& overlayMaker();

    Engine& engine_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // headless target
    int width_ = 0;
    int height_ = 0;
    std::string error_;
    long framesDrawn_ = 0;
    bool onDemand_ = false;
    bool drawNext_ = false;
    bool stale_ = false;  // the surface lags behind the frame (on demand, or shown)
    bool presentPending_ = false;
    EventPump events_;
    std::unordered_map<std::uint64_t, CachedTexture> textures_;
    std::unique_ptr<RenderOverlay> overlay_;
};

}  // namespace engine
