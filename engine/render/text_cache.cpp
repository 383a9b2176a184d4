/*
 * Turns text into textures through SDL2_ttf and keeps both the opened fonts and the finished
 * images. get() looks up the image, and on a miss opens or reuses a font and rasterises.
 * endFrame() then drops the images that were not requested since its last call, while fonts stay
 * open until destruction.
 */
#include "engine/render/text_cache.hpp"

#include <SDL_ttf.h>

#include <algorithm>
#include <filesystem>

#include "engine/core/debug_log.hpp"

namespace engine {
namespace {
constexpr int kMaxPixelSize = 512;
constexpr size_t kMaxTextBytes = 16 * 1024;
}  // namespace

TextCache::TextCache(DebugLog& log, std::string contentDir)
    : log_(log), contentDir_(std::move(contentDir)) {
    if (TTF_Init() != 0) {
        log_.error(std::string("no text: ") + TTF_GetError());
        return;
    }
    ready_ = true;
}

// Fonts have to be closed before TTF_Quit shuts the library down. Failed opens are stored as null,
// hence the check, and TTF_Quit is called only if TTF_Init succeeded.
TextCache::~TextCache() {
    texts_.clear();
    for (auto& [_, f] : fonts_)
        if (f) TTF_CloseFont(f);
    fonts_.clear();
    if (ready_) TTF_Quit();
}

std::string TextCache::resolveFont(const std::string& name) const {
    namespace fs = std::filesystem;
    if (name.empty()) return kDefaultFont;
    std::error_code ec;
    // Only plain names inside the content or the system's DejaVu folder.
    if (name.find("..") != std::string::npos || fs::path(name).is_absolute()) return kDefaultFont;
    const std::string& content = contentDir_;
    // The content folder comes first, so a font there wins over a system font of the same name.
    // Passing `ec` makes a failed file check count as not found instead of throwing.
    for (const std::string& candidate :
         {content + "/" + name, std::string("/usr/share/fonts/truetype/dejavu/") + name})
        if (fs::is_regular_file(candidate, ec)) return candidate;
    return kDefaultFont;
}

TTF_Font* TextCache::font(const std::string& name, int pixelSize) {
    // Keyed by the requested name, not the resolved path, so a name that fell back to the default
    // font is not resolved again at this size.
    auto key = std::make_pair(name, pixelSize);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    std::string path = resolveFont(name);
    TTF_Font* f = TTF_OpenFont(path.c_str(), pixelSize);
    if (!f && path != kDefaultFont) f = TTF_OpenFont(kDefaultFont, pixelSize);
    if (!f) log_.error("cannot open font " + path + ": " + TTF_GetError());
    fonts_[key] = f;  // a failure is remembered too, so it is reported once
    return f;
}

std::shared_ptr<Texture> TextCache::get(const std::string& text, const std::string& fontName,
                                        int pixelSize, int wrapWidth, Align align) {
    if (!ready_ || text.empty()) return nullptr;
    // Clamped before the key is built, so that requests for sizes 600 and 512 share one entry.
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    wrapWidth = std::max(0, wrapWidth);
    Key key{text, fontName, pixelSize, wrapWidth, static_cast<int>(align)};
    if (auto it = texts_.find(key); it != texts_.end()) {
        it->second.used = true;
        return it->second.image;
    }
    TTF_Font* f = font(fontName, pixelSize);
    std::shared_ptr<Texture> image;
    if (f) {
        // The alignment is a setting of the font object, which texts of the same font and size
        // share, so it is set again before each rasterisation.
        TTF_SetFontWrappedAlign(f, align == Align::Left     ? TTF_WRAPPED_ALIGN_LEFT
                                   : align == Align::Center ? TTF_WRAPPED_ALIGN_CENTER
                                                            : TTF_WRAPPED_ALIGN_RIGHT);
        std::string shown = text.size() > kMaxTextBytes ? text.substr(0, kMaxTextBytes) : text;
        SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(
            f, shown.c_str(), SDL_Color{255, 255, 255, 255}, static_cast<Uint32>(wrapWidth));
        if (s) {
            image = Texture::fromSurface(s);
            SDL_FreeSurface(s);
        }
    }
    // A null image is stored as well, so a text that cannot be drawn is not attempted again while
    // it keeps being requested.
    texts_[key] = Entry{image, true};
    return image;
}

// An entry survives the call that clears its mark and is erased by the next one unless get() marks
// it in between. Callers still holding the image keep it alive through their shared_ptr.
void TextCache::endFrame() {
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (!it->second.used) {
            it = texts_.erase(it);
        } else {
            it->second.used = false;
            ++it;
        }
    }
}

}  // namespace engine
