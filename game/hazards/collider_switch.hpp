#pragma once
#include "engine/scene/game_object.hpp"

namespace game {

// Switches off one collider of an object: the first it carries in the order circle, polygon,
// box. Edges and the object's other colliders stay. False when it has none of the three.
class ColliderSwitch {
  public:
    static bool disableFirst(engine::GameObject* go);
};

}  // namespace game
