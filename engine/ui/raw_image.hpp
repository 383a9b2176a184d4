#pragma once
#include <memory>

#include "engine/core/rect.hpp"
#include "engine/render/texture.hpp"
#include "engine/ui/graphic.hpp"

namespace engine {

// A texture (a downloaded icon, a screenshot) stretched over its rectangle; uvRect picks the
// part of the texture shown, in 0..1 texture coordinates.
class RawImage : public Graphic {
  public:
    Rect uvRect{0, 0, 1, 1};

    std::shared_ptr<Texture> texture() const { return texture_; }
    void setTexture(std::shared_ptr<Texture> t) { texture_ = std::move(t); }

  private:
    std::shared_ptr<Texture> texture_;
};

}  // namespace engine
