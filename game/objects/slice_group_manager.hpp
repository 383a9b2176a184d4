#pragma once
#include "engine/scene/component.hpp"

namespace game {

// Gives every direct child without a slicing component one with this object's settings.
class SliceGroupManager : public engine::Component {
  public:
    void start() override;
};

}  // namespace game
