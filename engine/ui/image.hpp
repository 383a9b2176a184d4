#pragma once
#include <memory>

#include "engine/render/sprite.hpp"
#include "engine/ui/graphic.hpp"

namespace engine {

enum class ImageType { Simple, Sliced, Tiled, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

// A sprite (or, without one, a tinted rectangle) filling its rectangle. A Filled image shows
// only the fillAmount part of itself, cut by fillMethod from fillOrigin.
class Image : public Graphic {
  public:
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;

    std::shared_ptr<Sprite> sprite() const { return sprite_; }
    void setSprite(std::shared_ptr<Sprite> s) { sprite_ = std::move(s); }

    float fillAmount() const { return fillAmount_; }
    void setFillAmount(float f);  // clamped to 0..1

  private:
    std::shared_ptr<Sprite> sprite_;
    float fillAmount_ = 1;
};

}  // namespace engine
