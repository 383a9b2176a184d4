#pragma once
#include <vector>

#include "engine/core/math.hpp"
#include "engine/tween/tween_component.hpp"

namespace engine {

// A path tween set up in scene data: moves its own object through `waypoints` (world, or local
// with `local`; offsets from the start with `relative`) at an even speed.
class TweenPath : public TweenComponent {
  public:
    std::vector<Vec3> waypoints;
    bool local = false;

  protected:
    TweenPtr makeTween() override;
};

}  // namespace engine
