/*
 * Decodes images into tightly packed RGBA bytes, gives access to their pixels and writes them out
 * as PNG. Files and encoded bytes both end in fromSurface(), which checks the size and copies the
 * rows, so the SDL surface can be freed straight afterwards. Pixel access goes through offset(),
 * which maps bottom-left coordinates to rows stored top first, and writes raise revision_.
 */
#include "engine/render/texture.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>

#include "engine/core/debug_log.hpp"
#include "engine/scene/world.hpp"

namespace engine {
namespace {
// Adding 0.5 before the cast rounds to the nearest step instead of down: 0.5 becomes 128, and 1
// gives 255.5, which is cut to 255.
std::uint8_t toByte(float v) {
    return static_cast<std::uint8_t>(clamp01(v) * 255.0f + 0.5f);
}

// Image sizes are capped so a bad file cannot ask for gigabytes.
constexpr int kMaxSide = 8192;

}  // namespace

// pixels_ is sized from the clamped members, which works because width_ and height_ are declared
// before it. A negative side becomes 0 and leaves an empty image; otherwise the image starts as
// transparent black.
Texture::Texture(int width, int height)
    : width_(std::clamp(width, 0, kMaxSide)),
      height_(std::clamp(height, 0, kMaxSide)),
      pixels_(static_cast<size_t>(width_) * height_ * 4, 0) {}

std::shared_ptr<Texture> Texture::load(World& world, const std::string& path) {
    auto t = loadFile(world.log(), world.contentDir() + "/" + path + ".png");
    if (t) t->setName(path);
    return t;
}

std::shared_ptr<Texture> Texture::loadFile(DebugLog& log, const std::string& file) {
    SDL_Surface* s = IMG_Load(file.c_str());
    if (!s) {
        log.error("cannot load image " + file + ": " + IMG_GetError());
        return nullptr;
    }
    auto t = fromSurface(s);
    SDL_FreeSurface(s);
    return t;
}

// Refuses surfaces that are empty or longer than kMaxSide on a side, rather than letting the
// constructor clamp them, since the row copy below relies on texture and surface having equal
// dimensions. The caller keeps ownership of `surface`.
std::shared_ptr<Texture> Texture::fromSurface(SDL_Surface* surface) {
    if (!surface || surface->w <= 0 || surface->h <= 0 || surface->w > kMaxSide ||
        surface->h > kMaxSide)
        return nullptr;
    // Most images decode as RGBA already: their rows are copied as they are, without a
    // converted copy of the whole image in between.
    SDL_Surface* rgba = surface->format->format == SDL_PIXELFORMAT_RGBA32
                            ? surface
                            : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return nullptr;
    auto t = std::make_shared<Texture>(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    // Copied row by row because a surface's pitch may exceed width * 4 through padding, while the
    // texture's rows have none.
    for (int row = 0; row < rgba->h; ++row)
        std::memcpy(t->pixels_.data() + static_cast<size_t>(row) * rgba->w * 4,
                    static_cast<const std::uint8_t*>(rgba->pixels) + row * rgba->pitch,
                    static_cast<size_t>(rgba->w) * 4);
    SDL_UnlockSurface(rgba);
    // Only a converted copy belongs to this function; the surface passed in is left for the caller
    // to free.
    if (rgba != surface) SDL_FreeSurface(rgba);
    return t;
}

std::shared_ptr<Texture> Texture::fromBytes(DebugLog& log, const std::string& bytes) {
    // SDL takes the length as an int, so larger input is turned away before the cast.
    if (bytes.empty() || bytes.size() > static_cast<size_t>(INT32_MAX)) return nullptr;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) return nullptr;
    // The 1 tells SDL_image to close `rw` itself, whether or not decoding succeeds.
    SDL_Surface* s = IMG_Load_RW(rw, 1);
    if (!s) {
        log.error(std::string("cannot decode image: ") + IMG_GetError());
        return nullptr;
    }
    auto t = fromSurface(s);
    SDL_FreeSurface(s);
    return t;
}

Color Texture::getPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::clear();
    const std::uint8_t* p = pixels_.data() + offset(x, y);
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

std::uint32_t Texture::getPixel32(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    const std::uint8_t* p = pixels_.data() + offset(x, y);
    // Each byte is widened to 32 unsigned bits before shifting, as a red of 128 or more shifted by
    // 24 would not fit a signed int. Opaque red reads as 0xFF0000FF.
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
           p[3];
}

void Texture::setPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    std::uint8_t* p = pixels_.data() + offset(x, y);
    p[0] = toByte(c.r);
    p[1] = toByte(c.g);
    p[2] = toByte(c.b);
    p[3] = toByte(c.a);
    ++revision_;
}

void Texture::setPixels(int x, int y, int w, int h, const std::uint8_t* rgbaTopFirst) {
    if (!rgbaTopFirst || w <= 0 || h <= 0) return;
    for (int row = 0; row < h; ++row) {
        // With y = 10 and h = 2, source row 0 lands on y 11 and row 1 on y 10. Rows and columns
        // outside the texture are skipped one by one, so a block that overlaps the edge is still
        // copied in part.
        int ty = y + h - 1 - row;  // source rows run top first
        if (ty < 0 || ty >= height_) continue;
        for (int col = 0; col < w; ++col) {
            int tx = x + col;
            if (tx < 0 || tx >= width_) continue;
            std::memcpy(pixels_.data() + offset(tx, ty),
                        rgbaTopFirst + (static_cast<size_t>(row) * w + col) * 4, 4);
        }
    }
    // Raised once for the whole block, not per pixel.
    ++revision_;
}

bool Texture::savePng(DebugLog& log, const std::string& file) const {
    if (width_ <= 0 || height_ <= 0) return false;
    // The surface borrows pixels_ without copying, so freeing it leaves the texture's bytes alone.
    // The const_cast is there because SDL takes a non-const pointer; saving only reads. Rows are
    // already top first, so no flip is needed.
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(pixels_.data()), width_,
                                           height_, 32, width_ * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    bool ok = IMG_SavePNG(s, file.c_str()) == 0;
    if (!ok) log.error("cannot write " + file + ": " + IMG_GetError());
    SDL_FreeSurface(s);
    return ok;
}

}  // namespace engine
