#pragma once

namespace engine {

class Renderer;
class Camera;

// A component that draws itself among the sprites, by its sorting order (particle systems,
// skeletons). It registers with the DrawList between onEnable and onDisable.
class Drawable {
  public:
    virtual void draw(Renderer& renderer, const Camera& camera) = 0;

  protected:
    ~Drawable() = default;
};

}  // namespace engine
