#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// RGBA bytes, top row first.
struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

// Downloaded icons come from a server that is not ours. Only PNG is taken, and its declared size
// is checked before a byte is decoded, so a small file that claims a huge picture, or a picture
// in another format, costs nothing. Runs on the web client's worker thread.
class IconDecoder {
  public:
    // Empty when the bytes start like a PNG whose header is within maxSide; the reason otherwise.
    static std::string check(const std::string& bytes, int maxSide);
    // Checks, then decodes into `out`; empty on success, the reason otherwise.
    static std::string decode(const std::string& bytes, int maxSide, DecodedImage& out);
    // Once on the main thread before any worker decodes, so no two threads start the decoder.
    static void prepare();
};

}  // namespace engine
