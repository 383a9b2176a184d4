#pragma once
#include <string>

#include "engine/scene/game_object.hpp"

namespace game {

class LoadListAds;

// What the promotion views share: the way to the list loader, plain-text names and the grid
// placement the engine has no layout groups for.
class PromoViews {
  public:
    // The list loader on the object of MapManager.instance, or null.
    static LoadListAds* loader();
    // Names come from the list server: shown as they are, never as markup.
    static void showPlainText(engine::GameObject* go, const std::string& text);
    // Places the index-th copy of `model` next to the model's own place: left to right in a row
    // of DialogApps::kPerRow (horizontal), or downwards.
    static void placeInGrid(engine::GameObject* go, int index, const engine::GameObject* model,
                            bool horizontal);
};

}  // namespace game
