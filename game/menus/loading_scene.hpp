#pragma once
#include <string>

#include "engine/scene/component.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/ref.hpp"
#include "engine/time/routine.hpp"
#include "engine/ui/text.hpp"
#include "game/hazards/glass_item.hpp"

namespace game {

// The loading screen: shows which scene comes, breaks one of its decorations and loads the
// scene stored under "sceneNext".
class LoadingScene : public engine::Component {
  public:
    // Breakable decorations; each receives "onCrash" when drawn. Unset ones are skipped.
    engine::Ref<GlassItem> item1, item2, item3, item4, item5;
    engine::Ref<engine::Text> loadingTxt;
    std::string sceneNext = "MainMenu";

    void start() override;
    engine::Routine load(std::string sceneName);

    static constexpr float kFirstWait = 0.5f;
    static constexpr float kSecondWait = 1.0f;

  private:
    GlassItem* itemFor(int draw) const;
};

}  // namespace game
