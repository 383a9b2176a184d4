#pragma once
#include <vector>

#include "engine/core/math.hpp"
#include "engine/scene/component.hpp"

namespace game {

// A list of points set in the scene data; nothing reads it.
class Polyline : public engine::Component {
  public:
    std::vector<engine::Vec3> nodes{{-3, 0, 0}, {3, 0, 0}};
};

}  // namespace game
