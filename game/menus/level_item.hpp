#pragma once
#include <memory>

#include "engine/render/sprite.hpp"
#include "engine/scene/component.hpp"

namespace game {

// A level button's picture for the stars earned on its level.
class LevelItem : public engine::Component {
  public:
    std::shared_ptr<engine::Sprite> img_default;
    std::shared_ptr<engine::Sprite> img_1_Star;
    std::shared_ptr<engine::Sprite> img_2_Star;
    std::shared_ptr<engine::Sprite> img_3_Star;

    // 1, 2 or 3 set the image on this object; any other value changes nothing.
    void setLevelStar(int star);
};

}  // namespace game
