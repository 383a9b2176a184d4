#pragma once
#include "engine/scene/component.hpp"

namespace game {

// The main menu's rank-list button.
class Ranking : public engine::Component {
  public:
    void onShowRanking();
};

}  // namespace game
