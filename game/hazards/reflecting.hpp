#pragma once
#include "engine/scene/component.hpp"

namespace game {

// A marker with no behaviour of its own.
class Reflecting : public engine::Component {};

}  // namespace game
