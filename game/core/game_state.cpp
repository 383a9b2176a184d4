#include "game/core/game_state.hpp"

#include "game/audio/audio_manager.hpp"
#include "game/audio/game_manager.hpp"
#include "game/core/event_manager.hpp"
#include "game/core/game_data.hpp"
#include "game/level/camera_zoom.hpp"
#include "game/menus/map_manager.hpp"
#include "game/popups/dialog_confirm_listener.hpp"
#include "game/popups/ui_control.hpp"
#include "game/promo/load_list_ads.hpp"

namespace game {

GameState::GameState()
    : listLimits(LoadListAds::defaultListLimits()), iconLimits(LoadListAds::defaultIconLimits()) {}
GameState::~GameState() = default;
GameState::GameState(GameState&&) noexcept = default;
GameState& GameState::operator=(GameState&&) noexcept = default;

GameState& GameState::get() {
    static GameState state;
    return state;
}

void GameState::reset() {
    GameState& s = get();
    auto singletons = std::move(s.singletons_);
    // Dropped before the new values go in, so what they do on the way out lands in the old ones.
    auto data = std::move(s.gameData);
    auto manager = std::move(s.gameManager);
    manager.reset();
    data.reset();
    engine::World* world = s.world;
    s = GameState();
    s.world = world;  // the engine still runs
    for (auto& [_, slot] : singletons) slot.clear();
    s.singletons_ = std::move(singletons);
}

}  // namespace game
