/*
 * Registers the image's fields by name and gives its two enums their spellings. Each name table
 * goes into an EnumSpelling, which is the template argument of that enum's codec, so tables,
 * spellings and codecs have to stand in this order. The only run-time logic here is the limit on
 * the fill amount.
 */
#include "engine/ui/image.hpp"

#include <cmath>

#include "engine/scene/component_registry.hpp"
#include "engine/scene/enum_codec.hpp"

namespace engine {

namespace {
constexpr std::pair<std::string_view, ImageType> kImageTypes[] = {{"Simple", ImageType::Simple},
                                                                  {"Sliced", ImageType::Sliced},
                                                                  {"Tiled", ImageType::Tiled},
                                                                  {"Filled", ImageType::Filled}};
constexpr EnumSpelling<ImageType> kImageType{
    .names = kImageTypes,
    .numbers = EnumNumbers::Any,
    .expected = "expected an image type such as \"Filled\", got "};

constexpr std::pair<std::string_view, FillMethod> kFillMethods[] = {
    {"Horizontal", FillMethod::Horizontal},
    {"Vertical", FillMethod::Vertical},
    {"Radial90", FillMethod::Radial90},
    {"Radial180", FillMethod::Radial180},
    {"Radial360", FillMethod::Radial360}};
constexpr EnumSpelling<FillMethod> kFillMethod{
    .names = kFillMethods,
    .numbers = EnumNumbers::Any,
    .expected = "expected a fill method such as \"Horizontal\", got "};
}  // namespace

// A specialization has to be declared in the template's own namespace and before any use that
// would instantiate it, so these stand outside the unnamed namespace and above the registration.
template <>
struct FieldCodec<ImageType> : EnumCodec<ImageType, kImageType> {};
template <>
struct FieldCodec<FillMethod> : EnumCodec<FillMethod, kFillMethod> {};

ENGINE_COMPONENT(Image) {
    // The sprite and the fill amount are private and go through their accessors, so a fillAmount
    // of 1.5 set by this name is stored as 1.
    type.property("sprite", &Image::sprite, &Image::setSprite)
        .field("color", &Image::color)
        .field("raycastTarget", &Image::raycastTarget)
        .field("type", &Image::type)
        .field("fillMethod", &Image::fillMethod)
        .field("fillOrigin", &Image::fillOrigin)
        .field("fillClockwise", &Image::fillClockwise)
        .field("preserveAspect", &Image::preserveAspect)
        .property("fillAmount", &Image::fillAmount, &Image::setFillAmount);
}

// NaN is caught first because it fails every ordered comparison and could slip through a clamp. It
// becomes 0, an empty fill.
void Image::setFillAmount(float f) {
    fillAmount_ = std::isnan(f) ? 0.0f : clamp01(f);
}

}  // namespace engine
