#include "game/core/game_state.hpp"

#include "game/core/game_data.hpp"

namespace game {

GameState::GameState() = default;
GameState::~GameState() = default;
GameState::GameState(GameState&&) noexcept = default;
GameState& GameState::operator=(GameState&&) noexcept = default;

GameState& GameState::get() {
    static GameState state;
    return state;
}

void GameState::reset() {
    GameState& s = get();
    auto slots = std::move(s.slots_);
    // Dropped before the new values go in, so what they do on the way out lands in the old ones.
    auto data = std::move(s.gameData);
    for (auto& [_, slot] : slots) slot.clear();
    data.reset();
    engine::World* world = s.world;
    s = GameState();
    s.world = world;  // the engine still runs
    s.slots_ = std::move(slots);
}

}  // namespace game
