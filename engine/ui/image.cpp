/*
 * Registers the image's fields with the component system and reads its two enums from JSON. Each
 * enum may be given by name or by number; anything else reports an error and leaves the field as
 * it was. The sprite and the fill amount go through their setters, so a loaded fill amount is
 * clamped too.
 */
#include "engine/ui/image.hpp"

#include <cmath>

#include "engine/scene/component_registry.hpp"

namespace engine {

template <>
struct FieldCodec<ImageType> {
    static bool read(ImageType& v, const nlohmann::json& j, LoadContext& ctx) {
        // The index in this table is the enum value, so the order must match ImageType: "Filled"
        // and 3 both give ImageType::Filled.
        static const char* names[] = {"Simple", "Sliced", "Tiled", "Filled"};
        for (int i = 0; i < 4; ++i)
            if (j == names[i] || j == i) {
                v = static_cast<ImageType>(i);
                return true;
            }
        ctx.error("expected an image type such as \"Filled\", got " + j.dump());
        return false;
    }
    static void remap(ImageType&, const RemapTable&) {}
};

template <>
struct FieldCodec<FillMethod> {
    static bool read(FillMethod& v, const nlohmann::json& j, LoadContext& ctx) {
        // Same rule as for ImageType: keep the order of FillMethod, and the loop bound equal to
        // the number of names.
        static const char* names[] = {"Horizontal", "Vertical", "Radial90", "Radial180",
                                      "Radial360"};
        for (int i = 0; i < 5; ++i)
            if (j == names[i] || j == i) {
                v = static_cast<FillMethod>(i);
                return true;
            }
        ctx.error("expected a fill method such as \"Horizontal\", got " + j.dump());
        return false;
    }
    static void remap(FillMethod&, const RemapTable&) {}
};

ENGINE_COMPONENT(Image) {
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

void Image::setFillAmount(float f) {
    // NaN is handled apart and counts as an empty fill.
    fillAmount_ = std::isnan(f) ? 0.0f : clamp01(f);
}

}  // namespace engine
