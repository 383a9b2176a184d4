#pragma once
#include "engine/scene/component.hpp"

namespace game {

// Marks the tutorial's demonstrating hand.
class handmove : public engine::Component {};

}  // namespace game
