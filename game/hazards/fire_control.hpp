#pragma once
#include "engine/anim/particle_system.hpp"
#include "engine/physics/collider2d.hpp"
#include "engine/physics/collision2d.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/ref.hpp"
#include "engine/time/routine.hpp"

namespace game {

// A fire: burns what enters it by tag, burns wooden and glass blocks that rest in it level by
// level, and throws bursts of sparks when struck and, when set, every 3 s on its own.
class FireControl : public engine::Component {
  public:
    engine::Ref<engine::GameObject> fireBig;   // template
    engine::Ref<engine::GameObject> fireshot;  // template
    engine::Ref<engine::GameObject> smoke;     // template
    engine::Ref<engine::ParticleSystem> fireEffect;
    engine::Ref<engine::Rigidbody2D> RB2D;
    bool CanShotFire = false;
    bool DestroyAfterCollision = false;
    bool AutoShotFire = false;
    bool fireShoting = false;
    int StartDelay = 3;
    bool waiting = false;
    int time = 3;

    void DestroyIt();
    void takeDamage(engine::Collider2D& col, int damge);
    engine::Routine shotFire();
    void swampFire();
    engine::Routine runWaiting();

    void awake() override;
    void update() override;
    void onCollisionEnter2D(const engine::Collision2D& collision) override;
    void onTriggerEnter2D(engine::Collider2D& other) override;
    void onTriggerStay2D(engine::Collider2D& other) override;

  private:
    void flamesOn(engine::GameObject* go);
    void makeSmoke();
};

}  // namespace game
