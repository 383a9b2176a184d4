#pragma once
#include <vector>

#include "engine/scene/ref.hpp"

namespace engine {

class Camera;

// A world's cameras between onEnable and onDisable (a service of the world), so that finding
// the main camera never walks every object.
class CameraList {
  public:
    void add(Camera& camera);
    void remove(const Camera& camera);
    // The first active camera tagged "MainCamera", else the first active camera (in object
    // order); null if none.
    Camera* main() const;

  private:
    std::vector<Ref<Camera>> cameras_;
};

}  // namespace engine
