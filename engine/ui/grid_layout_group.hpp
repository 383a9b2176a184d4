#pragma once
#include "engine/core/math.hpp"
#include "engine/scene/component.hpp"

namespace engine {

// Places its active children in rows of `columns` cells (0: one row), centred on its own
// pivot, first child at the upper left. Pages of buttons use it so that whoever fills them
// only appends children. Applied every late step and whenever asked.
class GridLayoutGroup : public Component {
  public:
    Vec2 cellSize{100, 100};
    Vec2 spacing{0, 0};
    int columns = 0;

    void apply();
    void lateUpdate() override { apply(); }
};

}  // namespace engine
