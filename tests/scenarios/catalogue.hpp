#pragma once
#include <set>

#include "engine/engine.hpp"
#include "game/menus/map_manager.hpp"

namespace app_test {

// The level numbers of the map catalogue, read from the main menu as the game reads it; empty
// when the main menu holds none.
inline std::set<int> cataloguedLevels() {
    engine::Engine engine;
    std::set<int> levels;
    if (!engine.scenes().loadNow("MainMenu")) return levels;
    if (game::MapManager* maps = game::MapManager::instance.get())
        for (const auto& m : maps->Maps)
            if (!m.isComing())
                for (int n = m.level_From + 1; n <= m.level_To; ++n) levels.insert(n);
    return levels;
}

}  // namespace app_test
