#pragma once
#include <memory>
#include <string>

#include "engine/anim/animation.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/ref.hpp"
#include "engine/ui/raw_image.hpp"

namespace game {

class LoadListAds;

// The more-apps popup: the promotion list as a grid of icons and names, five to a row; an icon
// opens the store page of its app. Shows the list as it finds it when it starts; with no app
// to show, its note "board/empty" says so.
class DialogApps : public engine::Component {
  public:
    static inline const std::string kTemplate = "Kelvarin/DialogApps";
    static constexpr int kPerRow = 5;
    // The language key of the note shown when there is no app to promote.
    static inline const std::string kEmptyKey = "noMoreGames";

    engine::Ref<engine::GameObject> ItemPrelad;
    engine::Ref<engine::GameObject> grid;
    engine::Ref<engine::GameObject> rowPrelab;
    engine::Ref<LoadListAds> AppCenter;
    std::string anim_Show = "ShowPopup_Zoom";
    std::string anim_Hide = "HidePopup_AlphaHide";

    // Places another copy of the popup under "UICanvas".
    static void show(engine::World& world);

    void start() override;
    void hide();
    void onItemClick(const std::string& package, engine::Ref<engine::Animation> anim);

  private:
    engine::Routine iconRoutine(engine::Ref<engine::GameObject> item,
                                engine::Ref<engine::RawImage> image, std::string icon);
    engine::Routine clickRoutine(std::string package, engine::Ref<engine::Animation> anim);
};

}  // namespace game
