/*
 * Draws a world through SDL, into a window or an off-screen surface, and reads the picture back
 * for captures. render() picks the camera, fills drawn_ from the DrawList, draws it and then
 * updates sprite visibility; endFrame() shows a window's picture afterwards. The drawing calls
 * take pixels counted from the viewport's bottom-left and turn them into SDL's top-left
 * coordinates at the last step. stale_ says that the output no longer holds the current picture,
 * so capture() and saveScreenshot() draw it again before reading. Nothing is drawn until enable()
 * succeeds, and disable() releases what it made.
 */
#include "engine/render/renderer.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/core/debug_log.hpp"
#include "engine/input/input.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/drawable.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/scene/world.hpp"

namespace engine {
namespace {
// Rounds to the nearest step: 0.5 gives 127.5 + 0.5 = 128, and 1 gives 255.5, cut to 255, so the
// byte can't overflow.
std::uint8_t byte(float v) {
    return static_cast<std::uint8_t>(clamp01(v) * 255.0f + 0.5f);
}

// Uploaded images nobody drew for this many frames are freed.
constexpr long kTextureIdleFrames = 30;

}  // namespace

ENGINE_SYSTEM(Renderer, SystemOrder::Render);

Renderer::Renderer(World& world) : world_(world) {}

Renderer::~Renderer() {
    disable();
}

// A variable that is set but empty counts as missing. One of the three is enough, and enable()
// asks before it starts SDL's video subsystem.
bool Renderer::displayAvailable() {
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v && *v;
    };
    // Without one of these SDL would try console drivers.
    return set("SDL_VIDEODRIVER") || set("DISPLAY") || set("WAYLAND_DISPLAY");
}

// Finds the largest centred area whose aspect lies between kMinAspect and kMaxAspect; the rest of
// the output becomes bars. If kMaxAspect were 2, a 1000x400 output would keep its height, get a
// width of 800 and start at x = 100. Sizes below 1 are raised to 1, which keeps zero out of the
// division.
Renderer::Viewport Renderer::viewportFor(int w, int h) {
    w = std::max(1, w);
    h = std::max(1, h);
    Viewport v{0, 0, w, h};
    const float aspect = static_cast<float>(w) / static_cast<float>(h);
    if (aspect < kMinAspect) {
        v.height = std::max(1, static_cast<int>(std::lround(w / kMinAspect)));
        v.y = (h - v.height) / 2;
    } else if (aspect > kMaxAspect) {
        v.width = std::max(1, static_cast<int>(std::lround(h * kMaxAspect)));
        v.x = (w - v.width) / 2;
    }
    return v;
}

// Whatever depends on the output size is set here together. The world's screen is the viewport
// without the bars, and height_ is what the drawing calls flip y with, so the two must agree. A
// new layout outdates the picture, hence stale_.
void Renderer::layOut(int w, int h) {
    outW_ = std::max(1, w);
    outH_ = std::max(1, h);
    viewport_ = viewportFor(outW_, outH_);
    width_ = viewport_.width;
    height_ = viewport_.height;
    world_.screen().setSize(width_, height_);
    if (sdl_) {
        SDL_Rect r{viewport_.x, viewport_.y, viewport_.width, viewport_.height};
        SDL_RenderSetViewport(sdl_, &r);
    }
    stale_ = true;
}

// Returns false with the reason in error_ when there is nothing to draw to. Failures after a
// surface or window was asked for call disable() to drop what was half made; the earlier ones have
// nothing to undo.
bool Renderer::enable(bool headless, const std::string& title) {
    disable();
    outW_ = std::max(1, world_.screen().width());
    outH_ = std::max(1, world_.screen().height());
    if (headless) {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, outW_, outH_, 32, SDL_PIXELFORMAT_RGBA32);
        if (surface_) sdl_ = SDL_CreateSoftwareRenderer(surface_);
        // Catches both failures: without a surface no renderer was tried, and sdl_ is still null
        // from disable(). The SDL error is read before disable() makes further SDL calls.
        if (!sdl_) {
            error_ = std::string("cannot create an off-screen renderer: ") + SDL_GetError();
            world_.log().error(error_);
            disable();
            return false;
        }
    } else {
        if (!displayAvailable()) {
            error_ = "no display";
            return false;
        }
        if (!SDL_WasInit(SDL_INIT_VIDEO)) {
            if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
                error_ = std::string("no display: ") + SDL_GetError();
                return false;
            }
        }
        // These drivers open windows that no one can see or close: a run on them would never
        // end by itself.
        if (const char* driver = SDL_GetCurrentVideoDriver();
            driver && (std::string(driver) == "offscreen" || std::string(driver) == "dummy")) {
            error_ = std::string("the video driver \"") + driver + "\" shows no window";
            return false;
        }
        window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   outW_, outH_, SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
        if (window_) {
            // Vsync paces the frames where the display has it; the app's sleep cap stays
            // as the fallback.
            sdl_ = SDL_CreateRenderer(window_, -1,
                                      SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
            // Without an accelerated renderer a software one will do, before giving up on the
            // window.
            if (!sdl_) sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
            // After the renderer: an accelerated one may make the window anew, which drops
            // the minimum size it had been given.
            SDL_SetWindowMinimumSize(window_, kMinWindowWidth, kMinWindowHeight);
        }
        if (!sdl_) {
            error_ = std::string("cannot open a window: ") + SDL_GetError();
            disable();
            return false;
        }
    }
    // Shapes without a texture blend by this setting; without it their alpha would have no effect.
    // Textures get their own blend mode in upload().
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
    // The window may not come out at the size asked for, so the layout goes by the renderer's real
    // output size in pixels.
    if (window_) SDL_GetRendererOutputSize(sdl_, &outW_, &outH_);
    layOut(outW_, outH_);
    // A headless run draws bodies at their stepped poses: collectShifts() then leaves the list
    // empty.
    interpolate_ = !headless;
    // Made after layOut(), so that the maker already finds the final width and height. A world
    // with no maker set goes without an overlay.
    if (auto& make = world_.service<RenderOverlay::Source>().make) overlay_ = make(*this);
    SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 255);
    SDL_RenderClear(sdl_);
    error_.clear();
    framesDrawn_ = 0;
    // layOut() has just set this, but the cleared black picture counts as current until the first
    // render step.
    stale_ = false;
    presentPending_ = false;
    return true;
}

void Renderer::disable() {
    // The overlay was made with this renderer, so it goes while the renderer still stands.
    // Textures go before SDL_DestroyRenderer, which frees a renderer's textures itself and would
    // leave dead pointers in textures_. The pointers are nulled afterwards, so a second call finds
    // nothing to free.
    overlay_.reset();
    dropTextures();
    if (sdl_) SDL_DestroyRenderer(sdl_);
    if (window_) SDL_DestroyWindow(window_);
    if (surface_) SDL_FreeSurface(surface_);
    sdl_ = nullptr;
    window_ = nullptr;
    surface_ = nullptr;
    presentPending_ = false;
    events_.reset();
    // The video subsystem stays up until the process ends: shutting it down unloads display
    // drivers that keep allocations of their own, which then read as leaks.
}

// --- the frame -----------------------------------------------------------------------------

Vec2 Renderer::Shift::apply(Vec2 p) const {
    // Turns the point about the body's stepped position and sets it down at the drawn one. With
    // from (1, 0), to (2, 0) and a quarter turn, the point (2, 0) has the offset (1, 0), which
    // becomes (0, 1) and lands at (2, 1).
    Vec2 d = p - from;
    return to + Vec2{d.x * cos - d.y * sin, d.x * sin + d.y * cos};
}

// Works out how each physics body's drawn pose differs from its stepped one. alpha is the share of
// a fixed step still waiting in the accumulator: a quarter of a step gives 0.25.
void Renderer::collectShifts() {
    shifts_.clear();
    PhysicsWorld* physics = interpolate_ ? world_.system<PhysicsWorld>() : nullptr;
    if (!physics) return;
    float alpha = static_cast<float>(world_.clock().accumulator / Time::kFixedDeltaTime);
    physics->drawnPoses(alpha, poses_);
    bool moved = false;
    for (const auto& p : poses_) {
        Shift s;
        s.body = p.object;
        s.from = p.stepped;
        s.to = p.drawn;
        s.degrees = p.drawnAngle - p.steppedAngle;
        float r = s.degrees * kDeg2Rad;
        s.cos = std::cos(r);
        s.sin = std::sin(r);
        s.moves = s.degrees != 0 || s.to.x != s.from.x || s.to.y != s.from.y;
        moved = moved || s.moves;
        shifts_.push_back(s);
    }
    // When no body moves the list is emptied, so shiftOf() returns at once. Otherwise resting
    // bodies stay in it, because shiftOf() must find them to stop there.
    if (!moved) {
        shifts_.clear();
        return;
    }
    // Sorted by body address for the binary search in shiftOf().
    std::sort(shifts_.begin(), shifts_.end(),
              [](const Shift& a, const Shift& b) { return a.body < b.body; });
}

// The climb ends at the first body found, moving or not, so a resting body below a moving one
// isn't carried along by its parent. The result points into shifts_ and holds until the next
// collectShifts().
const Renderer::Shift* Renderer::shiftOf(const GameObject* go) const {
    if (shifts_.empty()) return nullptr;
    // The nearest body at or above the object carries it.
    for (const Transform* t = &go->transform(); t; t = t->parent()) {
        const GameObject* g = t->gameObject();
        auto it = std::lower_bound(shifts_.begin(), shifts_.end(), g,
                                   [](const Shift& s, const GameObject* o) { return s.body < o; });
        if (it != shifts_.end() && it->body == g) return it->moves ? &*it : nullptr;
    }
    return nullptr;
}

// Each corner goes from the object's space to the world, then through the shift, then to the
// screen. The shift must come in the middle, as it is given in world coordinates.
void Renderer::drawMesh(const MeshRenderer& mr, const Camera& cam, const Shift* shift) {
    const Transform& t = mr.transform();
    meshScreen_.clear();
    for (Vec2 p : mr.outline) {
        Vec3 w = t.transformPoint({p.x, p.y, 0});
        if (shift) {
            Vec2 moved = shift->apply(w.xy());
            w = {moved.x, moved.y, w.z};
        }
        meshScreen_.push_back(cam.worldToScreenPoint(w).xy());
    }
    meshPoints_.clear();
    meshUvs_.clear();
    // A fan around corner 0: four corners give the triangles 0, 1, 2 and 0, 2, 3. It fills the
    // outline correctly only when that is convex.
    for (size_t i = 1; i + 1 < meshScreen_.size(); ++i)
        for (size_t k : {size_t{0}, i, i + 1}) {
            meshPoints_.push_back(meshScreen_[k]);
            meshUvs_.push_back(k < mr.uvs.size() ? mr.uvs[k] : Vec2{});
        }
    drawTriangles(meshPoints_.data(), meshPoints_.size(), meshUvs_.data(), meshUvs_.size(),
                  mr.texture.get(), mr.color);
}

// Compares each listed sprite's bounds with the camera's view and tells the objects of those that
// have just left it. Without a camera the flags stay as they were. Handlers wait until the loop
// over drawn_ has ended, because its plain pointers would dangle if one of them destroyed an
// object.
void Renderer::updateVisibility(Camera* cam) {
    if (!cam) return;
    Vec3 eye = cam->eye();
    Vec2 half = cam->halfExtents();
    Rect view(eye.x - half.x, eye.y - half.y, half.x * 2, half.y * 2);
    std::vector<Ref<SpriteRenderer>> leaving;
    for (const DrawList::Item& item : drawn_) {
        SpriteRenderer* sr = item.sprite;
        if (!sr) continue;
        Rect b = sr->boundsAt(*item.transform);
        // Touching the edge still counts as seen, so a zero-sized sprite on screen is visible.
        bool seen =
            b.x <= view.xMax() && view.x <= b.xMax() && b.y <= view.yMax() && view.y <= b.yMax();
        if (sr->visible_ && !seen) leaving.emplace_back(sr);
        sr->visible_ = seen;
    }
    // Handlers may destroy objects, so each is reached through its handle.
    for (auto& ref : leaving) {
        SpriteRenderer* sr = ref.get();
        if (!sr) continue;
        // Copied into handles first, since a handler may change the object's component list while
        // it is being walked.
        std::vector<Ref<Component>> comps;
        for (auto& c : sr->gameObject()->components()) comps.emplace_back(c.get());
        for (auto& c : comps)
            if (Component* comp = c.get()) comp->onBecameInvisible();
    }
}

void Renderer::render() {
    Camera* cam = Camera::main(world_);
    world_.service<DrawList>().collect(drawn_);
    // Drawing is skipped only off screen, in on-demand mode, with no frame asked for; a window is
    // drawn each time. A skipped frame is marked stale, so a capture draws it when it is needed.
    if (sdl_ && (!onDemand_ || !surface_ || drawNext_)) {
        drawNext_ = false;
        drawFrame(cam);
    } else if (sdl_) {
        stale_ = true;
    }
    outlines_.clear();
    // Comes last, as its handlers may destroy objects that drawn_ still points at. It runs for
    // skipped frames too, so visibility doesn't depend on whether anything was drawn.
    updateVisibility(cam);
}

void Renderer::outlineThisFrame(const Rect& r, Color color, float thickness) {
    outlines_.push_back({r, color, std::max(thickness, 1.0f)});
}

void Renderer::drawFrame(Camera* cam) {
    stale_ = false;
    Color bg = cam ? cam->backgroundColor : Color::black();
    // Black bars around the screen, then the screen in the camera's background.
    SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 255);
    // Clearing ignores the viewport and so blackens the bars as well, while the fill below stays
    // inside the viewport.
    SDL_RenderClear(sdl_);
    // A clip left from an earlier drawing call would cut the background fill.
    setClip(std::nullopt);
    SDL_SetRenderDrawColor(sdl_, byte(bg.r), byte(bg.g), byte(bg.b), 255);
    SDL_RenderFillRect(sdl_, nullptr);
    if (cam) {
        collectShifts();
        // Sprites and meshes share one order: sorting order, then creation order.
        for (const DrawList::Item& item : drawn_) {
            if (item.sprite) {
                drawSprite(*item.sprite, *cam, shiftOf(item.sprite->gameObject()));
            } else if (item.mesh) {
                if (item.mesh->outline.size() >= 3)
                    drawMesh(*item.mesh, *cam, shiftOf(item.mesh->gameObject()));
            } else {
                item.drawable->draw(*this, *cam);
            }
        }
    }
    if (overlay_) {
        overlay_->paint();
        overlay_->endFrame();
    }
    // The overlay may have left a clip on, which would cut the outlines.
    setClip(std::nullopt);
    for (const Outline& o : outlines_) {
        const Rect& r = o.screen;
        const float t = o.thickness;
        // Four strips just outside the rectangle; the lower and upper ones take the corners, so no
        // strips overlap and a see-through colour stays even. For a 20x20 rectangle at (10, 10)
        // and thickness 2, the lower strip is 24x2 at (8, 8) and the left one 2x20 at (8, 10).
        for (const Rect& line : {Rect{r.x - t, r.y - t, r.width + 2 * t, t},
                                 Rect{r.x - t, r.yMax(), r.width + 2 * t, t},
                                 Rect{r.x - t, r.y, t, r.height}, Rect{r.xMax(), r.y, t, r.height}})
            drawImage(line, nullptr, {}, o.color);
    }
    present();
    ++framesDrawn_;
    dropUnusedTextures();
}

// Draws a sprite as one quad turned about its pivot or, in Tiled mode, as a grid of quads. Without
// a sprite it is a plain rectangle in the renderer's colour, with its pivot in the middle.
void Renderer::drawSprite(const SpriteRenderer& sr, const Camera& cam, const Shift* shift) {
    const Transform& t = sr.transform();
    const Sprite* sprite = sr.sprite.get();
    Vec2 sz = sr.localSize();
    Vec3 s = t.lossyScale();
    float ppu = cam.pixelsPerUnit();
    // Written as a negated test so that NaN is turned away along with zero.
    if (!(std::fabs(sz.x * s.x) > 0 && std::fabs(sz.y * s.y) > 0 && ppu > 0)) return;
    Vec2 pivot = sprite ? sprite->pivot() : Vec2{0.5f, 0.5f};
    const Texture* tex = sprite ? sprite->texture().get() : nullptr;
    float angle = t.eulerAngles().z;
    // A flip and a negative scale cancel out: with both, the image is drawn unmirrored.
    bool mirrorX = sr.flipX != (s.x < 0), mirrorY = sr.flipY != (s.y < 0);
    Vec3 where = t.position();
    if (shift) {
        Vec2 moved = shift->apply(where.xy());
        where = {moved.x, moved.y, where.z};
        // apply() moves just the position, so the turn is added here.
        angle += shift->degrees;
    }
    Vec2 at = cam.worldToScreenPoint(where).xy();

    // Falls back to a single quad where tiling isn't possible; the size tests also keep zero out
    // of the divisions below.
    if (!tex || sr.drawMode != SpriteDrawMode::Tiled || !(sprite->size().x > 0) ||
        !(sprite->size().y > 0)) {
        float w = std::fabs(sz.x * s.x) * ppu, h = std::fabs(sz.y * s.y) * ppu;
        // A negative scale mirrors the quad about the pivot.
        Vec2 p{s.x < 0 ? 1 - pivot.x : pivot.x, s.y < 0 ? 1 - pivot.y : pivot.y};
        // Puts the pivot exactly on `at`. With a pivot of 0.25, a width of 100 and at.x = 200 the
        // quad starts at 175; mirrored by a negative scale, the pivot becomes 0.75 and it starts
        // at 125.
        Rect screen(at.x - p.x * w, at.y - p.y * h, w, h);
        drawImage(screen, tex, sprite ? sprite->rect() : Rect(), sr.color, angle, p, mirrorX,
                  mirrorY);
        return;
    }
    // Tiled: whole tiles from the bottom-left of the area, the last ones cut; each tile is
    // placed by its centre so rotation and scale carry over.
    Vec2 tile = sprite->size();
    const Rect& region = sprite->rect();
    float c = std::cos(angle * kDeg2Rad), sn = std::sin(angle * kDeg2Rad);
    float x0 = -pivot.x * sz.x, y0 = -pivot.y * sz.y;
    const int kMaxTiles = 4096;
    // The small allowance absorbs rounding errors: a ratio of 3.00001 makes three columns, not a
    // fourth of almost no width.
    int cols = static_cast<int>(std::ceil(sz.x / tile.x - 1e-4f));
    int rows = static_cast<int>(std::ceil(sz.y / tile.y - 1e-4f));
    // Multiplied as long to widen the product. A grid of 64 by 64 is just allowed; a larger count
    // draws nothing.
    if (cols <= 0 || rows <= 0 || static_cast<long>(cols) * rows > kMaxTiles) return;
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < cols; ++i) {
            // A width of 2.5 with tiles of 1 makes three columns, the last 0.5 wide. Its part of
            // the image is halved below as well, so the picture is cut and not squeezed.
            float tw = std::min(tile.x, sz.x - i * tile.x),
                  th = std::min(tile.y, sz.y - j * tile.y);
            float lx = x0 + i * tile.x + tw * 0.5f, ly = y0 + j * tile.y + th * 0.5f;
            // The signed scale puts tiles on the mirrored side of the pivot; their sizes use the
            // absolute scale, and the mirror flags turn the image inside each one.
            float sx = lx * s.x, sy = ly * s.y;
            Vec2 centre = at + Vec2{sx * c - sy * sn, sx * sn + sy * c} * ppu;
            float w = tw * std::fabs(s.x) * ppu, h = th * std::fabs(s.y) * ppu;
            Rect part(region.x, region.y, region.width * tw / tile.x, region.height * th / tile.y);
            Rect dst(centre.x - w * 0.5f, centre.y - h * 0.5f, w, h);
            if (angle == 0) {
                // Upright tiles end on whole pixels shared with their neighbours: fractional
                // edges, rounded apart, showed the background through seams.
                float l = std::round(dst.x), b = std::round(dst.y);
                // An edge at 20.7 becomes 21 both as one tile's right side and as the next one's
                // left. The width is taken from the rounded edges, never rounded by itself.
                dst = Rect(l, b, std::round(dst.xMax()) - l, std::round(dst.yMax()) - b);
            }
            drawImage(dst, tex, part, sr.color, angle, {0.5f, 0.5f}, mirrorX, mirrorY);
        }
}

void Renderer::drawImage(const Rect& screen, const Texture* texture, const Rect& region, Color tint,
                         float degrees, Vec2 pivot, bool flipX, bool flipY) {
    if (!sdl_ || tint.a <= 0 || !(screen.width > 0 && screen.height > 0)) return;
    SDL_Texture* tex = texture ? upload(texture) : nullptr;
    // Also reached when an image can't be uploaded, which then shows as a rectangle in the tint.
    if (!tex) {
        // Plain colour: two triangles, far cheaper than stretching a pixel in software.
        Vec2 centre{screen.x + pivot.x * screen.width, screen.y + pivot.y * screen.height};
        float a = degrees * kDeg2Rad, c = std::cos(a), sn = std::sin(a);
        Vec2 corners[4] = {{screen.x, screen.y},
                           {screen.xMax(), screen.y},
                           {screen.xMax(), screen.yMax()},
                           {screen.x, screen.yMax()}};
        for (Vec2& p : corners) {
            Vec2 d = p - centre;
            p = centre + Vec2{d.x * c - d.y * sn, d.x * sn + d.y * c};
        }
        drawQuad(corners, nullptr, Rect(0, 0, 1, 1), tint);
        return;
    }
    SDL_Rect src{0, 0, 1, 1};
    // Regions count y from the image's bottom, SDL from its top: in an image 64 high, a region at
    // y = 0 with height 16 starts at row 48.
    if (texture && texture->width() > 0) {
        int th = texture->height();
        src = {static_cast<int>(std::lround(region.x)),
               static_cast<int>(std::lround(th - region.yMax())),
               static_cast<int>(std::lround(region.width)),
               static_cast<int>(std::lround(region.height))};
        // A region under half a pixel wide or high rounds to nothing.
        if (src.w <= 0 || src.h <= 0) return;
    }
    SDL_SetTextureColorMod(tex, byte(tint.r), byte(tint.g), byte(tint.b));
    SDL_SetTextureAlphaMod(tex, byte(tint.a));
    // With height_ 720, a rectangle at y = 100 and 50 high gets its top at 720 - 150 = 570. The
    // pivot is flipped the same way, and the angle is negated because a downward y axis reverses
    // the sense of a turn.
    SDL_FRect dst{screen.x, static_cast<float>(height_) - screen.yMax(), screen.width,
                  screen.height};
    SDL_FPoint centre{pivot.x * screen.width, (1 - pivot.y) * screen.height};
    int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
    SDL_RenderCopyExF(sdl_, tex, &src, &dst, -degrees, &centre,
                      static_cast<SDL_RendererFlip>(flip));
}

// The corners must go round the quad, starting where uv has its x and y. It is split along the
// diagonal from corner 0 to corner 2, and both triangles repeat these two.
void Renderer::drawQuad(const Vec2 corners[4], const Texture* texture, const Rect& uv, Color tint) {
    const Vec2 pts[6] = {corners[0], corners[1], corners[2], corners[0], corners[2], corners[3]};
    const Vec2 uvs[6] = {{uv.x, uv.y}, {uv.xMax(), uv.y},      {uv.xMax(), uv.yMax()},
                         {uv.x, uv.y}, {uv.xMax(), uv.yMax()}, {uv.x, uv.yMax()}};
    drawTriangles(pts, 6, uvs, 6, texture, tint);
}

void Renderer::drawTriangles(const std::vector<Vec2>& points, const std::vector<Vec2>& uvs,
                             const Texture* texture, Color tint) {
    drawTriangles(points.data(), points.size(), uvs.data(), uvs.size(), texture, tint);
}

// One tint serves all the vertices. Points without a texture coordinate get a default Vec2, and v
// is flipped because SDL counts it downwards. If the texture can't be uploaded, the triangles are
// drawn in plain colour.
void Renderer::drawTriangles(const Vec2* points, size_t count, const Vec2* uvs, size_t uvCount,
                             const Texture* texture, Color tint) {
    if (!sdl_ || count < 3 || tint.a <= 0) return;
    SDL_Texture* tex = texture ? upload(texture) : nullptr;
    SDL_Color col{byte(tint.r), byte(tint.g), byte(tint.b), byte(tint.a)};
    // The vertex buffer is kept between calls: a plain quad allocates nothing.
    vertices_.resize(count - count % 3);
    float h = static_cast<float>(height_);
    for (size_t i = 0; i < vertices_.size(); ++i) {
        SDL_Vertex& v = vertices_[i];
        v.position = {points[i].x, h - points[i].y};
        v.color = col;
        Vec2 t = i < uvCount ? uvs[i] : Vec2{};
        v.tex_coord = {t.x, 1.0f - t.y};
    }
    SDL_RenderGeometry(sdl_, tex, vertices_.data(), static_cast<int>(vertices_.size()), nullptr, 0);
}

// Differs from drawTriangles() in that each vertex brings its own colour, so the fully transparent
// case isn't cut short here.
void Renderer::drawVertices(const Vertex* vertices, size_t count, const Texture* texture) {
    if (!sdl_ || count < 3) return;
    SDL_Texture* tex = texture ? upload(texture) : nullptr;
    if (tex) {
        SDL_SetTextureColorMod(tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(tex, 255);
    }
    // Vertices left over after the last whole triangle are dropped: 8 become 6.
    vertices_.resize(count - count % 3);
    float h = static_cast<float>(height_);
    for (size_t i = 0; i < vertices_.size(); ++i) {
        const Vertex& in = vertices[i];
        SDL_Vertex& v = vertices_[i];
        v.position = {in.position.x, h - in.position.y};
        v.color = {byte(in.color.r), byte(in.color.g), byte(in.color.b), byte(in.color.a)};
        v.tex_coord = {in.uv.x, 1.0f - in.uv.y};
    }
    SDL_RenderGeometry(sdl_, tex, vertices_.data(), static_cast<int>(vertices_.size()), nullptr, 0);
}

void Renderer::setClip(const std::optional<Rect>& clip) {
    if (!sdl_) return;
    if (!clip) {
        SDL_RenderSetClipRect(sdl_, nullptr);
        return;
    }
    // Rounded outwards so that partly covered pixels stay in: 10.2 to 19.6 becomes 10 to 20. The
    // top edge y1 then gives SDL's y, and an inverted rectangle ends up with size 0 instead of a
    // negative one.
    int x0 = static_cast<int>(std::floor(clip->x)), x1 = static_cast<int>(std::ceil(clip->xMax()));
    int y0 = static_cast<int>(std::floor(clip->y)), y1 = static_cast<int>(std::ceil(clip->yMax()));
    SDL_Rect r{x0, height_ - y1, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    SDL_RenderSetClipRect(sdl_, &r);
}

void Renderer::present() {
    if (!window_) {
        // SDL queues drawing commands; flushing carries them out on the surface, which has no
        // later present to do so.
        SDL_RenderFlush(sdl_);
        return;
    }
    // Shown at the end of the frame, so that screen capture in between reads this frame.
    presentPending_ = true;
}

// Shows the window's picture at most once per drawn frame. Off screen, or when nothing new was
// drawn, it does nothing.
void Renderer::endFrame() {
    if (!window_ || !presentPending_) return;
    presentPending_ = false;
    SDL_RenderPresent(sdl_);
    stale_ = true;  // the back buffer is undefined once shown
}

// --- textures ------------------------------------------------------------------------------

SDL_Texture* Renderer::upload(const Texture* texture) {
    // An image without pixels has nothing to upload; callers treat null as plain colour.
    if (texture->width() <= 0 || texture->height() <= 0) return nullptr;
    // The token's memory stays while the entry holds it weakly, so no other texture's token
    // takes its address and the key is never reused.
    std::weak_ptr<const void> token = texture->uploadToken();
    // Creates an empty entry on first use. Its owner then reads as expired, which is how the next
    // line knows to set it.
    CachedTexture& entry = textures_[token.lock().get()];
    if (entry.owner.expired()) entry.owner = token;
    entry.lastUsed = framesDrawn_;
    // The pixels are sent again only when the texture's revision has changed since the last
    // upload.
    if (entry.texture && entry.revision == texture->revision()) return entry.texture;
    if (!entry.texture) {
        entry.texture = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                          texture->width(), texture->height());
        // The entry stays without an SDL texture, so the next use tries again.
        if (!entry.texture) return nullptr;
        SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(entry.texture, SDL_ScaleModeLinear);
    }
    // The last argument is the length of a row in bytes, four per pixel: 256 for an image 64 wide.
    SDL_UpdateTexture(entry.texture, nullptr, texture->data().data(), texture->width() * 4);
    entry.revision = texture->revision();
    return entry.texture;
}

// Runs after framesDrawn_ has been raised. An image last drawn in frame 0 is freed after frame 30,
// its thirtieth idle one, when 31 - 0 exceeds the limit. Images whose owner is gone are freed
// without waiting.
void Renderer::dropUnusedTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (framesDrawn_ - it->second.lastUsed > kTextureIdleFrames || it->second.owner.expired()) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

void Renderer::dropTextures() {
    for (auto& [_, entry] : textures_)
        if (entry.texture) SDL_DestroyTexture(entry.texture);
    textures_.clear();
}

// --- pixels out ----------------------------------------------------------------------------

std::shared_ptr<Texture> Renderer::capture(int x, int y, int w, int h) {
    // Without a renderer the world's screen size still sets the limits, and the caller gets a
    // texture of the right size with nothing drawn into it.
    int sw = sdl_ ? width_ : std::max(0, world_.screen().width());
    int sh = sdl_ ? height_ : std::max(0, world_.screen().height());
    // The area is cut to the screen: x = -10 with w = 50 keeps columns 0 to 40. If nothing is left
    // the result is null.
    int x0 = std::clamp(x, 0, sw), y0 = std::clamp(y, 0, sh);
    int x1 = std::clamp(x + std::max(w, 0), x0, sw), y1 = std::clamp(y + std::max(h, 0), y0, sh);
    if (x1 <= x0 || y1 <= y0) return nullptr;
    auto tex = std::make_shared<Texture>(x1 - x0, y1 - y0);
    if (!sdl_) return tex;
    if (stale_) {
        // Drawn on demand: this frame's picture is made now, as the render step would have.
        world_.service<DrawList>().collect(drawn_);
        drawFrame(Camera::main(world_));
    }
    std::vector<std::uint8_t> buf(static_cast<size_t>(x1 - x0) * (y1 - y0) * 4);
    // The area counts from the bottom-left of the viewport, the output from its top-left. On a
    // screen 720 high, rows 100 to 150 start at 720 - 150 = 570, plus the bar above.
    if (!readOutput(viewport_.x + x0, viewport_.y + sh - y1, x1 - x0, y1 - y0, buf.data()))
        return tex;
    tex->setPixels(0, 0, x1 - x0, y1 - y0, buf.data());
    return tex;
}

// Takes coordinates in the whole output, bars included, so the viewport is lifted for the read. It
// is put back even when the read fails, since later drawing counts from it.
bool Renderer::readOutput(int x, int y, int w, int h, std::uint8_t* into) {
    SDL_RenderSetViewport(sdl_, nullptr);
    SDL_Rect r{x, y, w, h};
    bool ok = SDL_RenderReadPixels(sdl_, &r, SDL_PIXELFORMAT_RGBA32, into, w * 4) == 0;
    if (!ok) world_.log().error(std::string("cannot read the screen: ") + SDL_GetError());
    SDL_Rect v{viewport_.x, viewport_.y, viewport_.width, viewport_.height};
    SDL_RenderSetViewport(sdl_, &v);
    return ok;
}

// Saves the whole output with its black bars, unlike capture(), which stays inside the viewport.
// Returns false when there is no renderer or the read fails, and otherwise what savePng() reports.
bool Renderer::saveScreenshot(const std::string& file) {
    if (!sdl_) {
        world_.log().error("no screenshot: nothing is drawn without a window or --headless");
        return false;
    }
    if (stale_) {
        world_.service<DrawList>().collect(drawn_);
        drawFrame(Camera::main(world_));
    }
    auto tex = std::make_shared<Texture>(outW_, outH_);
    std::vector<std::uint8_t> buf(static_cast<size_t>(outW_) * outH_ * 4);
    if (!readOutput(0, 0, outW_, outH_, buf.data())) return false;
    tex->setPixels(0, 0, outW_, outH_, buf.data());
    return tex->savePng(world_.log(), file);
}

// --- window events -------------------------------------------------------------------------

bool Renderer::pollEvents() {
    // A headless run has no window to close, so it is told to go on.
    if (!window_) return true;
    bool open = events_.poll(world_.system<Input>(),
                             {viewport_.x, viewport_.y, viewport_.width, viewport_.height});
    if (events_.takeResized()) {
        int w = 0, h = 0;
        // Asked of the renderer, because the layout needs the size in output pixels. The next
        // frame is then drawn with the new viewport.
        SDL_GetRendererOutputSize(sdl_, &w, &h);
        layOut(w, h);
    }
    return open;
}

}  // namespace engine
