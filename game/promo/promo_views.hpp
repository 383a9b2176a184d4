#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/net/web_request.hpp"
#include "engine/render/texture.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/ref.hpp"
#include "engine/time/routine.hpp"
#include "engine/ui/raw_image.hpp"
#include "game/promo/app.hpp"

namespace game {

class LoadListAds;

// What the promotion views share: the way to the list loader, plain-text names and the grid
// placement the engine has no layout groups for.
class PromoViews {
  public:
    // The list loader on the object of MapManager.instance, or null.
    static LoadListAds* loader(engine::World& world);
    // The loader's current list, shared by every reader (the level menu sorts it in place), or
    // null while there is none.
    static std::vector<App>* sharedList(engine::World& world);
    // The icon of a finished request, or null with the failure logged.
    static std::shared_ptr<engine::Texture> iconTexture(engine::DebugLog& log,
                                                        engine::WebRequest& request,
                                                        const std::string& url);
    // Fetches an icon and shows it in the raw image, tinted opaque white; a failure is logged
    // and the image keeps its look. Run it on the component that shows the icon.
    static engine::Routine showIcon(engine::Ref<engine::RawImage> image, std::string url);
    // Names come from the list server: shown as they are, never as markup.
    static void showPlainText(engine::GameObject* go, const std::string& text);
    // Places the index-th copy of `model` next to the model's own place: left to right in a row
    // of DialogApps::kPerRow (horizontal), or downwards.
    static void placeInGrid(engine::GameObject* go, int index, const engine::GameObject* model,
                            bool horizontal);
};

}  // namespace game
