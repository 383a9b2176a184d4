#pragma once

namespace game {

// The arrows a level allows, as the level's settings (`LevelManager`) give them; read by the
// game record when the hero takes up the bow.
class ArrowBudget {
  public:
    virtual ~ArrowBudget() = default;
    virtual int getArrowNumber() const = 0;
};

}  // namespace game
