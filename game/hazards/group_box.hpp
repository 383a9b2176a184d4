#pragma once
#include <vector>

#include "engine/scene/component.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/ref.hpp"

namespace game {

// The blocks that break together when the block carrying this group loses its last level.
class GroupBox : public engine::Component {
  public:
    std::vector<engine::Ref<engine::GameObject>> mainItems;
    const std::vector<engine::Ref<engine::GameObject>>& MainItems() const { return mainItems; }
};

}  // namespace game
