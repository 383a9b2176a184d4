/*
 * Swaps the picture on its own object's image for the earned-star one and greys it when the
 * "change" op is called.
 */
#include "game/level/star_win_panel_change.hpp"

#include "engine/core/debug_log.hpp"
#include "engine/scene/component_registry.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/image.hpp"

namespace game {

void StarWinPanelChange::change() {
    if (!star) return;
    auto* image = getComponent<engine::Image>();
    if (!image) {
        world()->log().log("StarWinPanelChange: " + gameObject()->name() + " has no image");
        return;
    }
    image->setSprite(star);
    // Half grey at full alpha darkens the picture without making it transparent.
    image->setColor(engine::Color{0.5f, 0.5f, 0.5f, 1.0f});
}

ENGINE_COMPONENT(StarWinPanelChange) {
    type.field("star", &StarWinPanelChange::star).op("change", &StarWinPanelChange::change);
}

}  // namespace game
