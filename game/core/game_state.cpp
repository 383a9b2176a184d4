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
    s = GameState();
    s.slots_ = std::move(slots);
}

}  // namespace game
