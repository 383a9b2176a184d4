/*
 * Turns downloaded PNG bytes into packed RGBA rows, or answers with a short reason why not. decode
 * empties its output, has check read the raw header, and only then lets SDL_image at the bytes;
 * the surface is converted to one pixel format and copied out. A failure is a non-empty string and
 * leaves the output empty.
 */
#include "engine/net/icon_decoder.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

namespace engine {

namespace {
constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

// Reads four bytes, most significant first, as PNG stores integers: 00 00 01 00 gives 256. The
// caller makes sure that at + 4 lies within the string.
long be32(const std::string& b, size_t at) {
    long v = 0;
    for (size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
    return v;
}
}  // namespace

std::string IconDecoder::check(const std::string& bytes, int maxSide) {
    if (bytes.size() < 8 || std::memcmp(bytes.data(), kSignature, 8) != 0) return "not a PNG image";
    // The first chunk of every PNG is IHDR: width and height come before any pixel data.
    if (bytes.size() < 24 || bytes.compare(12, 4, "IHDR") != 0) return "a PNG without its header";
    // Eight signature bytes, a 4-byte chunk length and the 4-byte name put the width at 16 and the
    // height at 20.
    const long w = be32(bytes, 16), h = be32(bytes, 20);
    if (w < 1 || h < 1 || w > maxSide || h > maxSide)
        return "a PNG of " + std::to_string(w) + "x" + std::to_string(h) + ", outside 1 to " +
               std::to_string(maxSide) + " pixels a side";
    return {};
}

std::string IconDecoder::decode(const std::string& bytes, int maxSide, DecodedImage& out) {
    out = {};
    if (std::string why = check(bytes, maxSide); !why.empty()) return why;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) return "cannot read the PNG";
    // The PNG reader alone: the signature says PNG, and no other decoder may see these bytes.
    SDL_Surface* raw = IMG_LoadPNG_RW(rw);
    SDL_RWclose(rw);
    if (!raw) return "a PNG that does not decode";
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    if (!s) return "a PNG that does not convert to RGBA";
    std::string why;
    if (s->w < 1 || s->h < 1 || s->w > maxSide || s->h > maxSide) {
        why = "a PNG whose pixels disagree with its header";
    } else {
        out.width = s->w;
        out.height = s->h;
        const size_t row = static_cast<size_t>(s->w) * 4;
        out.rgba.resize(row * static_cast<size_t>(s->h));
        SDL_LockSurface(s);
        // Copied row by row because SDL may pad a row: pitch can exceed width * 4, while the
        // output has no gaps.
        for (int y = 0; y < s->h; ++y)
            std::memcpy(out.rgba.data() + row * static_cast<size_t>(y),
                        static_cast<const std::uint8_t*>(s->pixels) +
                            static_cast<size_t>(y) * static_cast<size_t>(s->pitch),
                        row);
        SDL_UnlockSurface(s);
    }
    SDL_FreeSurface(s);
    if (!why.empty()) out = {};
    return why;
}

void IconDecoder::prepare() {
    IMG_Init(IMG_INIT_PNG);
}

}  // namespace engine
