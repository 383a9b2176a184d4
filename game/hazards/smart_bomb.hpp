#pragma once
#include "engine/physics/collision2d.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/ref.hpp"
#include "engine/time/routine.hpp"
#include "engine/tween/tween.hpp"
#include "engine/tween/tween_component.hpp"

namespace game {

// A homing bomb: flies at one unit a second to just right of where the hero stood, lights its
// own Bomb halfway, and tells the level it is live ("SmartBombChange" "1", then "-1" once).
class SmartBomb : public engine::Component {
  public:
    bool isActiveCollision = false;
    engine::TweenPtr tweenMove;
    engine::Ref<engine::TweenComponent> tweenRotate;
    engine::Ref<engine::GameObject> targetMovePreb;  // template
    engine::Ref<engine::GameObject> targetMove;
    bool is_bomb_destroy = false;

    void bomb_destroy();
    void killMove();
    void moveComplete() {}
    engine::Routine runBomb(float time);
    engine::Routine runActiveCollisio();

    void start() override;
    void onCollisionEnter2D(const engine::Collision2D& collision) override;
    void onDestroy() override;
};

}  // namespace game
