/*
 * Changes the image on its own object to the picture for one, two or three stars, with the
 * pictures assigned through the registered fields.
 */
#include "game/menus/level_item.hpp"

#include "engine/scene/component_registry.hpp"
#include "engine/ui/image.hpp"

namespace game {

ENGINE_COMPONENT(LevelItem) {
    type.field("img_default", &LevelItem::img_default)
        .field("img_1_Star", &LevelItem::img_1_Star)
        .field("img_2_Star", &LevelItem::img_2_Star)
        .field("img_3_Star", &LevelItem::img_3_Star);
}

void LevelItem::setLevelStar(int star) {
    auto* image = getComponent<engine::Image>();
    // An object without an image is skipped silently.
    if (!image) return;
    switch (star) {
        case 1:
            image->setSprite(img_1_Star);
            break;
        case 2:
            image->setSprite(img_2_Star);
            break;
        case 3:
            image->setSprite(img_3_Star);
            break;
        // A stored count of 0 lands here too, so such a button keeps the picture it already has.
        default:
            break;
    }
}

}  // namespace game
