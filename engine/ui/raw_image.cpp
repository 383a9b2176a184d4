/*
 * Registers a raw image's texture, through its accessors, and its colour and raycast flag as
 * component fields.
 */
#include "engine/ui/raw_image.hpp"

#include "engine/scene/component_registry.hpp"

namespace engine {

ENGINE_COMPONENT(RawImage) {
    type.property("texture", &RawImage::texture, &RawImage::setTexture)
        .field("color", &RawImage::color)
        .field("raycastTarget", &RawImage::raycastTarget);
}

}  // namespace engine
