#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "engine/render/texture.hpp"

typedef struct _TTF_Font TTF_Font;

namespace engine {

// Texts rasterised by SDL2_ttf into white images (tinted when drawn), kept while they are
// drawn so a label costs one rasterisation, not one per frame.
class TextCache {
  public:
    static constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    enum class Align { Left, Center, Right };

    // Fonts are looked for in the content folder, then among the system's DejaVu fonts. What
    // cannot be drawn is said on `log`, which must outlive it.
    TextCache(DebugLog& log, std::string contentDir);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    bool ready() const { return ready_; }
    // The text as an image, wrapped at wrapWidth pixels (0: no wrapping); null when it is
    // empty or cannot be drawn.
    std::shared_ptr<Texture> get(const std::string& text, const std::string& font, int pixelSize,
                                 int wrapWidth, Align align);
    // Frees what was not asked for since the previous call.
    void endFrame();

  private:
    TTF_Font* font(const std::string& name, int pixelSize);
    std::string resolveFont(const std::string& name) const;

    using Key = std::tuple<std::string, std::string, int, int, int>;
    struct Entry {
        std::shared_ptr<Texture> image;
        bool used = true;
    };
    DebugLog& log_;
    std::string contentDir_;
    bool ready_ = false;
    std::map<Key, Entry> texts_;
    std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
};

}  // namespace engine
