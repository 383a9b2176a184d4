#pragma once
#include "engine/core/math.hpp"
#include "engine/scene/component.hpp"

namespace engine {

class Rigidbody3D;

// A box in the 3D world, sized in its object's space (the object's scale applies). Without a
// body above it, it stands still in the world as a static body of its own.
class BoxCollider3D : public Component {
  public:
    Vec3 size{1, 1, 1};
    Vec3 center{};

    // The body it belongs to, or null when it stands alone.
    Rigidbody3D* attachedRigidbody() const;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
};

}  // namespace engine
