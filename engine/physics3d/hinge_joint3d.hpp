#pragma once
#include "engine/core/math.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"

namespace engine {

class Rigidbody3D;

// Pins its object's 3D body to `connectedBody` (to the world when empty) at `anchor`, turning
// about `axis`; both in the object's own space.
class HingeJoint3D : public Component {
  public:
    Ref<Rigidbody3D> connectedBody;
    Vec3 anchor{};
    Vec3 axis{0, 0, 1};

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
};

}  // namespace engine
