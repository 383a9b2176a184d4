#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/rect.hpp"
#include "engine/engine.hpp"
#include "engine/input/event_pump.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/render/render_overlay.hpp"
#include "engine/render/texture.hpp"
#include "engine/scene/system_registry.hpp"
#include "engine/scene/world.hpp"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Vertex;

namespace engine {

class SpriteRenderer;
class MeshRenderer;
class Camera;

// Draws each frame at the render step: the main camera's background, the active sprite and
// mesh renderers by sorting order (then creation order, as the draw list keeps them), then the
// overlay (the UI canvases). The game's screen is the largest rectangle of the window (or
// surface) whose shape lies between kMinAspect and kMaxAspect, centred, with black bars
// beside it: a portrait window shows the landscape game letterboxed. The window can be
// resized, down to kMinWindow; the screen follows. Inert until enable() opens a window or an
// off-screen surface, so engines built by tests cost nothing here; the visibility of sprites
// (onBecameInvisible) is kept up to date either way.
class Renderer : public EngineSystem {
  public:
    explicit Renderer(World& world);
    ~Renderer() override;

    static constexpr float kMinAspect = 4.0f / 3.0f;
    static constexpr float kMaxAspect = 2.4f;  // a little wider than 21:9 (2560x1080)
    static constexpr int kMinWindowWidth = 480;
    static constexpr int kMinWindowHeight = 320;

    // The game's screen inside an output of w x h pixels: x and y its top-left corner there.
    struct Viewport {
        int x = 0, y = 0, width = 0, height = 0;
        bool operator==(const Viewport&) const = default;
    };
    static Viewport viewportFor(int w, int h);

    World& world() const { return world_; }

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

    // Bodies drawn between their last two physics steps, by how far the frame is into the next
    // one, so that 50 steps a second under 60 frames do not judder; transforms keep the stepped
    // pose. On for a window, off for an off-screen surface so that its pixels stay the steps'.
    void setInterpolation(bool on) { interpolate_ = on; }
    bool interpolation() const { return interpolate_; }

    // Window events (see EventPump). Returns false once the window was closed. Does nothing
    // headless.
    bool pollEvents();

    // The pixels of a rectangle of the last drawn frame (screen pixels, origin bottom-left),
    // clipped to the screen; null when nothing is left after clipping. Inert: blank pixels.
    std::shared_ptr<Texture> capture(int x, int y, int w, int h);
    // Writes the last drawn frame as a PNG: the whole window or surface, bars included.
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
    // The same from arrays: `count` points, and uvs for as many of them as `uvCount` says.
    void drawTriangles(const Vec2* points, size_t count, const Vec2* uvs, size_t uvCount,
                       const Texture* texture, Color tint);
    // A corner of a batched triangle: screen pixels (origin bottom-left), colour, uv (0..1,
    // v up).
    struct Vertex {
        Vec2 position;
        Color color;
        Vec2 uv;
    };
    // Triangles with a colour per corner, in one call (a particle system's batch); solid when
    // the texture is null.
    void drawVertices(const Vertex* vertices, size_t count, const Texture* texture);
    // An empty box drawn over everything in the frame being built, its lines just outside
    // `screen` (pixels, origin bottom-left) so that the framed area itself stays as drawn.
    // Asked for again in every frame it should show.
    void outlineThisFrame(const Rect& screen, Color color, float thickness = 2);
    // Limits drawing to a screen rectangle (origin bottom-left); none draws everywhere.
    void setClip(const std::optional<Rect>& clip);
    int frameWidth() const { return width_; }
    int frameHeight() const { return height_; }
    const Viewport& viewport() const { return viewport_; }
    // The window or surface in pixels.
    int outputWidth() const { return outW_; }
    int outputHeight() const { return outH_; }

    // Frames drawn since enable() (benchmarks, tests).
    long framesDrawn() const { return framesDrawn_; }

  private:
    struct CachedTexture {
        std::weak_ptr<const void> owner;  // the texture's upload token
        SDL_Texture* texture = nullptr;
        std::uint64_t revision = 0;
        long lastUsed = 0;
    };
    // Moves a point of a body (or of an object under one) from its stepped pose to where the
    // body is drawn.
    struct Shift {
        const GameObject* body = nullptr;
        Vec2 from, to;
        float degrees = 0, cos = 1, sin = 0;
        bool moves = false;
        Vec2 apply(Vec2 p) const;
    };
    void updateVisibility(Camera* cam);
    void drawFrame(Camera* cam);
    void collectShifts();
    const Shift* shiftOf(const GameObject* go) const;
    void drawSprite(const SpriteRenderer& sr, const Camera& cam, const Shift* shift);
    void drawMesh(const MeshRenderer& mr, const Camera& cam, const Shift* shift);
    SDL_Texture* upload(const Texture* texture);
    void dropTextures();
    void dropUnusedTextures();
    void present();
    // Places the screen in an output of w x h pixels and tells the engine its new size.
    void layOut(int w, int h);
    // Output pixels of a rectangle (top-left origin), the viewport set aside while reading.
    bool readOutput(int x, int y, int w, int h, std::uint8_t* into);

    World& world_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // headless target
    int width_ = 0;                   // the game's screen
    int height_ = 0;
    int outW_ = 0;  // the window or surface
    int outH_ = 0;
    Viewport viewport_;
    std::string error_;
    long framesDrawn_ = 0;
    bool onDemand_ = false;
    bool drawNext_ = false;
    bool stale_ = false;  // the surface lags behind the frame (on demand, or shown)
    bool presentPending_ = false;
    bool interpolate_ = false;
    // Reused from frame to frame, so that drawing allocates nothing once warm.
    std::vector<DrawList::Item> drawn_;
    std::vector<PhysicsWorld::DrawnPose> poses_;
    std::vector<Shift> shifts_;  // by body object, empty when no body is drawn off its pose
    std::vector<SDL_Vertex> vertices_;
    std::vector<Vec2> meshPoints_, meshUvs_, meshScreen_;
    EventPump events_;
    std::unordered_map<const void*, CachedTexture> textures_;
    std::unique_ptr<RenderOverlay> overlay_;
    struct Outline {
        Rect screen;
        Color color;
        float thickness;
    };
    std::vector<Outline> outlines_;
};

}  // namespace engine
