#pragma once
#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"
#include "engine/scene/transform.hpp"

namespace engine {

// Keeps its object at the world position of another, so scene data says a place once: set
// when enabled and again after every frame's updates.
class PositionConstraint : public Component {
  public:
    Ref<Transform> source;

    void onEnable() override { follow(); }
    void lateUpdate() override { follow(); }

  private:
    void follow();
};

}  // namespace engine
