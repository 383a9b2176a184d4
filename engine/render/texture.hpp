#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.hpp"

struct SDL_Surface;

namespace engine {

class DebugLog;
class World;

// An RGBA image in memory. Pixel coordinates have their origin at the bottom-left, like the
// screen's; rows are kept top row first, as image files and SDL store them.
class Texture {
  public:
    Texture(int width, int height);

    // content/<path>.png; null (logged) when it is missing or does not decode.
    static std::shared_ptr<Texture> load(World& world, const std::string& path);
    // Any PNG file; null (said on `log`) when it does not decode.
    static std::shared_ptr<Texture> loadFile(DebugLog& log, const std::string& file);
    // A copy of an SDL surface in any pixel format; null when it cannot be converted.
    static std::shared_ptr<Texture> fromSurface(SDL_Surface* surface);
    // Encoded image bytes (a downloaded icon); null (said on `log`) when they do not decode.
    static std::shared_ptr<Texture> fromBytes(DebugLog& log, const std::string& bytes);

    int width() const { return width_; }
    int height() const { return height_; }
    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }

    // Out-of-range reads give a clear colour; out-of-range writes are ignored.
    Color getPixel(int x, int y) const;
    void setPixel(int x, int y, Color c);
    std::uint32_t getPixel32(int x, int y) const;  // 0xRRGGBBAA
    // Copies a block of RGBA bytes (top row first) into the rectangle whose bottom-left is x, y.
    void setPixels(int x, int y, int w, int h, const std::uint8_t* rgbaTopFirst);

    // RGBA bytes, top row first.
    const std::vector<std::uint8_t>& data() const { return pixels_; }
    // Lives as long as this texture (a copy gets its own): the renderer's upload cache keys on
    // it and holds it weakly, so an entry outlived by its texture is seen to be stale.
    std::weak_ptr<const void> uploadToken() const { return token_.token; }
    // Bumped on every change, so the renderer knows to upload again.
    std::uint64_t revision() const { return revision_; }

    // Writes a PNG; false (said on `log`) on failure.
    bool savePng(DebugLog& log, const std::string& file) const;

  private:
    size_t offset(int x, int y) const {
        return (static_cast<size_t>(height_ - 1 - y) * width_ + x) * 4;
    }
    int width_;
    int height_;
    std::string name_;
    std::vector<std::uint8_t> pixels_;
    struct Token {
        std::shared_ptr<const char> token = std::make_shared<const char>(0);
        Token() = default;
        Token(const Token&) {}
        Token& operator=(const Token&) { return *this; }
    };
    Token token_;
    std::uint64_t revision_ = 1;
};

}  // namespace engine
