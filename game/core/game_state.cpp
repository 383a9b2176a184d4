#include "game/core/game_state.hpp"

#include "engine/scene/world.hpp"
#include "game/core/game_data.hpp"

namespace game {

GameState::GameState() = default;

// The record goes first, while everything it may reach on its way out is still here.
GameState::~GameState() {
    gameData.reset();
}

GameState& GameState::of(engine::World& world) {
    return world.service<GameState>();
}

}  // namespace game
