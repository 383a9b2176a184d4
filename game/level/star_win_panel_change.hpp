#pragma once
#include <memory>

#include "engine/render/sprite.hpp"
#include "engine/scene/component.hpp"

namespace game {

// A star image of the level's interface that can show as already earned.
class StarWinPanelChange : public engine::Component {
  public:
    std::shared_ptr<engine::Sprite> star;  // the earned-star picture

    // Gives the object's image the earned-star picture, greyed; nothing without a picture.
    void change();
};

}  // namespace game
