#pragma once
#include "engine/scene/component.hpp"

namespace game {

// What a blast or fire does to a level object: balloons pop, sheep die, breakable blocks lose
// levels. Bombs, rockets and fire reach these through this interface and know none of them;
// each trap keeps its own tag tests and says how they came out.
class Hurtable {
  public:
    virtual ~Hurtable() = default;

    // A blast reached this. `host` runs whatever routine the blast starts (a sheep's death runs
    // on the bomb or the rocket); `damage` is the levels a block loses; `tagged` says whether
    // the blast's test on this object's tag and name passed (a balloon pops only then). True
    // when the blast is spent on this: a block's hinges then stay whole.
    virtual bool onBlast(engine::Component& host, int damage, bool tagged) = 0;

    // Fire reached this, after the fire's own test on its tag: a balloon pops, a block loses
    // `damage` levels 1.8 s later. True when it catches (the fire shows its flames on it).
    virtual bool onFire(int damage) = 0;
};

}  // namespace game
