// Downloaded icons: any bytes are either refused or decoded into a picture within the side limit
// whose pixel buffer matches its size.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/net/icon_decoder.hpp"
#include "fuzz_env.hpp"

namespace {
// Passed to decode and check alike, so both judge the input by the same limit.
constexpr int kMaxSide = 64;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzEnv::init();
    engine::IconDecoder::prepare();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzEnv::beginRun();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    engine::DecodedImage image;
    const std::string why = engine::IconDecoder::decode(bytes, kMaxSide, image);
    // An empty reason means success. After a refusal the image must still be empty, so a caller
    // cannot pick up half-decoded pixels.
    if (!why.empty()) {
        FuzzEnv::require(image.rgba.empty() && image.width == 0, "a refused icon kept pixels");
        return 0;
    }
    // The separate check has to agree with the decoder: whatever decodes must pass it too.
    FuzzEnv::require(engine::IconDecoder::check(bytes, kMaxSide).empty(), "decoded unchecked");
    FuzzEnv::require(image.width >= 1 && image.width <= kMaxSide && image.height >= 1 &&
                         image.height <= kMaxSide,
                     "an icon outside the side limit");
    // Four bytes per pixel, so 16 by 8 needs 512. The sides are known to be positive here, which
    // makes the casts to an unsigned type harmless.
    FuzzEnv::require(image.rgba.size() == static_cast<std::size_t>(image.width) *
                                              static_cast<std::size_t>(image.height) * 4,
                     "pixels that do not match the size");
    return 0;
}
