#pragma once
#include <vector>

#include "engine/core/math.hpp"
#include "engine/scene/component.hpp"

namespace engine {

// World-wide 2D settings from scene data, applied when the object wakes and kept for the
// run: gravity and the layer pairs that never collide.
class PhysicsSettings2D : public Component {
  public:
    Vec2 gravity{0, -9.81f};
    std::vector<std::vector<int>> ignoreLayerCollisions;  // pairs [a, b]

    void awake() override;
};

}  // namespace engine
