/*
 * Hides the win panel's stars as it wakes and brings them back, together with the level buttons,
 * when doorClosed is called.
 */
#include "game/level/winpanel.hpp"

#include "engine/engine.hpp"
#include "engine/scene/component_registry.hpp"
#include "game/core/game_data.hpp"

namespace game {

void winpanel::awake() {
    // The scene's "stars" object wins over the field; without one the field stays.
    if (engine::GameObject* found = world()->find("stars")) stars = found;
    if (stars) stars->setActive(false);
}

void winpanel::doorClosed() {
    if (stars) stars->setActive(true);
    if (levelButtons) levelButtons->setActive(true);
    // The shared rating becomes one star here, whatever cLevelStar held before.
    GameData::getInstance(*world()).cLevelStar = 1;
}

void winpanel::starisfull(int) {}

ENGINE_COMPONENT(winpanel) {
    type.field("stars", &winpanel::stars)
        .field("levelButtons", &winpanel::levelButtons)
        .op("doorClosed", &winpanel::doorClosed)
        .op("starisfull", &winpanel::starisfull);
}

}  // namespace game
