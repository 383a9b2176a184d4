/*
 * Computes how many screen pixels one canvas pixel covers and registers the canvas's fields by
 * name. size() divides the screen by scaleFactor(), so the two agree, and nothing is cached: a
 * resized screen shows in the next call. Both read the screen through world(), so the canvas must
 * belong to a world when they are called.
 */
#include "engine/ui/canvas.hpp"

#include <cmath>

#include "engine/scene/component_registry.hpp"
#include "engine/scene/enum_codec.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine {

namespace {
constexpr std::pair<std::string_view, CanvasScaleMode> kScaleModes[] = {
    {"ConstantPixelSize", CanvasScaleMode::ConstantPixelSize},
    {"ScaleWithScreenSize", CanvasScaleMode::ScaleWithScreenSize}};
constexpr EnumSpelling<CanvasScaleMode> kScaleMode{
    .names = kScaleModes,
    .numbers = EnumNumbers::Any,
    .expected = "expected \"ConstantPixelSize\" or \"ScaleWithScreenSize\", got "};
}  // namespace

template <>
struct FieldCodec<CanvasScaleMode> : EnumCodec<CanvasScaleMode, kScaleMode> {};

ENGINE_COMPONENT(Canvas) {
    // The name "scaleFactor" stands for constantScaleFactor, the setting, not for the computed
    // scaleFactor().
    type.field("scaleMode", &Canvas::scaleMode)
        .field("referenceResolution", &Canvas::referenceResolution)
        .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .field("scaleFactor", &Canvas::constantScaleFactor)
        .field("sortingOrder", &Canvas::sortingOrder);
}

float Canvas::scaleFactor() const {
    float sw = static_cast<float>(world()->screen().width());
    float sh = static_cast<float>(world()->screen().height());
    float f = 1;
    if (scaleMode == CanvasScaleMode::ConstantPixelSize) {
        f = constantScaleFactor;
    } else if (sw > 0 && sh > 0 && referenceResolution.x > 0 && referenceResolution.y > 0) {
        // Blending logarithms weighs doubling and halving equally. A 2560x720 screen on a 1280x720
        // reference gives lw = 1 and lh = 0; a match of 0.5 then gives 2^0.5, about 1.41.
        float lw = std::log2(sw / referenceResolution.x);
        float lh = std::log2(sh / referenceResolution.y);
        f = std::exp2(lerp(lw, lh, clamp01(matchWidthOrHeight)));
    }
    // A zero, negative or non-finite factor becomes 1, because size() and screenToCanvas() divide
    // by the result.
    return std::isfinite(f) && f > 0 ? f : 1.0f;
}

Vec2 Canvas::size() const {
    float f = scaleFactor();
    return {static_cast<float>(world()->screen().width()) / f,
            static_cast<float>(world()->screen().height()) / f};
}

bool Canvas::isRootCanvas() const {
    return gameObject() && RectTransform::rootCanvasOf(gameObject()) == this;
}

}  // namespace engine
