#pragma once
#include "engine/core/math.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/ref.hpp"

namespace game {

// A ball that leaves an effect where it was last seen (once a second) when it leaves the screen.
class BallManager : public engine::Component {
  public:
    bool active = false;
    engine::Vec3 lasPos{};
    int time = 0;
    engine::Ref<engine::GameObject> effectInvisiable;  // template

    void update() override;
    void onBecameInvisible() override;
};

}  // namespace game
