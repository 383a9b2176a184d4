#pragma once
#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/engine.hpp"
#include "game/core/map_manager.hpp"

namespace app_test {

// Every scene file of the content, by name, sorted.
inline std::vector<std::string> sceneNames() {
    std::vector<std::string> names;
    for (auto& e : std::filesystem::directory_iterator(std::string(CONTENT_DIR) + "/scenes"))
        if (e.path().extension() == ".json") names.push_back(e.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The level numbers of the map catalogue, read from the main menu as the game reads it; empty
// when the main menu holds none.
inline std::set<int> cataloguedLevels() {
    engine::Engine engine;
    std::set<int> levels;
    if (!engine.scenes().loadNow("MainMenu")) return levels;
    if (game::MapManager* maps = game::MapManager::instance(engine.world()).get())
        for (const auto& m : maps->Maps)
            if (!m.isComing())
                for (int n = m.level_From + 1; n <= m.level_To; ++n) levels.insert(n);
    return levels;
}

}  // namespace app_test
