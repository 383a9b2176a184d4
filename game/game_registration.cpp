/*
 * Adds the modal flag system to the engine's system registry under `kModalFlagOrder`.
 */
#include "game/game_registration.hpp"

#include "engine/scene/system_registry.hpp"
#include "game/popups/modal_flag_system.hpp"

namespace game {

void registerGame() {
    engine::SystemRegistry::add<ModalFlagSystem>(kModalFlagOrder);
}

}  // namespace game
