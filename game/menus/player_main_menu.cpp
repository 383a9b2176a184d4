/*
 * Gives the figure a randomly drawn skin each time the scene clock reaches the stored second.
 */
#include "game/menus/player_main_menu.hpp"

#include <cmath>

#include "engine/platform/random.hpp"
#include "engine/scene/component_registry.hpp"
#include "engine/scene/world.hpp"
#include "engine/time/time.hpp"

namespace game {

ENGINE_COMPONENT(PlayerMainMenu) {
    type.field("skeleton", &PlayerMainMenu::skeleton).field("time", &PlayerMainMenu::time);
}

void PlayerMainMenu::fixedUpdate() {
    const double now = world()->time().timeSinceLevelLoad();
    if (now < static_cast<double>(time)) return;
    // Flooring keeps changes on whole seconds: a step at 3.02 sets the next to 6.
    time = static_cast<int>(std::floor(now)) + kPeriod;
    static const char* const kSkins[] = {"LAUGH", "sad2", "IDLE"};
    const int draw = world()->service<engine::Random>().range(0, 3);
    if (engine::SkeletonAnimation* s = skeleton.get()) {
        // The name is set first because initialisation applies it.
        s->initialSkinName = kSkins[draw];
        s->initialize(true);
    }
}

}  // namespace game
