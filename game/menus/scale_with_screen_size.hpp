#pragma once
#include "engine/scene/component.hpp"

namespace game {

// A marker left on interface objects; it does nothing (the canvas does the scaling).
class ScaleWithScreenSize : public engine::Component {};

}  // namespace game
