#pragma once
#include <nlohmann/json.hpp>

#include "engine/core/math.hpp"
#include "engine/physics/collision2d.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/ref.hpp"
#include "engine/time/routine.hpp"
#include "engine/tween/tween.hpp"

namespace game {

// A flying saucer patrolling between where it stands and `goHere`. A bump halts it, drops
// ammunition 0.3 s later and lets it go on 2 s after that; fire damages it (smoke and a
// counter-shot at once, the health lost 3 s later). Spent at health 0: it stops for good.
class UFO : public engine::Component {
  public:
    static constexpr float kDropDelay = 0.3f;
    static constexpr float kResumeDelay = 2.0f;
    static constexpr float kDamageDelay = 3.0f;
    static constexpr int kPatrolLegs = 1000;

    engine::Ref<engine::GameObject> ammo;  // template
    engine::TweenPtr tweenMove;
    bool isAttack = false;
    engine::Ref<engine::Transform> AmmoPos;
    engine::Ref<engine::Transform> goHere;
    engine::Ref<engine::GameObject> smoke;  // template
    float speed = 4;
    float AmmoSize = 1;
    float defaultScaleX = 1, defaultScaleY = 1, defaultScaleZ = 1;
    int health = 5;
    bool isDamaging = false;

    void TakeDamage(int damage, engine::Vec3 pos);
    // The same from a bound call's argument.
    void TakeDamage(const nlohmann::json& arg);

    void start() override;
    void onCollisionEnter2D(const engine::Collision2D& c) override;
    void onDestroy() override;

  private:
    void patrol();
    void shoot();
    engine::Routine runCoroutine();
    engine::Routine RestorIsDamaging(int damage);
};

}  // namespace game
