#pragma once
#include <memory>
#include <vector>

#include "engine/render/sprite.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"
#include "game/core/game_state.hpp"

namespace game {

// The scene's UI holder: the rank list places itself under it. The first holder created while
// no live one exists takes `instane`; nothing clears it, a destroyed one reads as empty.
class UIControl : public engine::Component {
  public:
    static engine::Ref<UIControl>& instane(engine::World& w) { return GameState::of(w).uiControl; }

    std::vector<std::shared_ptr<engine::Sprite>> iconList;
    std::vector<std::shared_ptr<engine::Sprite>> buttonBgList;

    void awake() override;
};

}  // namespace game
