#pragma once
#include "engine/scene/component.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/ref.hpp"

namespace game {

// Marks an evil balloon that drops a bomb where it pops.
class BlueBalloon : public engine::Component {
  public:
    engine::Ref<engine::GameObject> bomb;  // template
    void OnBlueDestroy();
};

}  // namespace game
