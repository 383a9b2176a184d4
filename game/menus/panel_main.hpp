#pragma once
#include "engine/scene/component.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/ref.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/toggle.hpp"
#include "game/core/map_manager.hpp"

namespace game {

// The main menu: version, menu music, the first run straight into level 1, Play and continue,
// the rate-us button and the two mute toggles.
class PanelMain : public engine::Component {
  public:
    engine::Ref<engine::Text> version;
    engine::Ref<engine::Toggle> toggleMusic;
    engine::Ref<engine::Toggle> toggleSFX;
    engine::Ref<MapManager> maps;
    // The breakable decoration; it is told "onCrash" on the first run.
    engine::Ref<engine::GameObject> wood;

    void start() override;

    void onPlaygame();
    void continueLevel();
    void OnClick(engine::GameObject* g);
    void OnToggle(engine::Toggle* toggle);

    static constexpr int kMenuAfter = 5;  // levels passed before Play opens the level menu
};

}  // namespace game
