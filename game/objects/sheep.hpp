#pragma once
#include <memory>

#include "engine/anim/skeleton_animation.hpp"
#include "engine/audio/audio_clip.hpp"
#include "engine/physics/collision2d.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/ref.hpp"
#include "engine/time/routine.hpp"
#include "game/objects/hurtable.hpp"

namespace game {

// A sheep the player must not harm: it flinches at collisions and dies at an arrow's tip, fire,
// a fall below -5 or a blast, which fails the level and opens the fail panel 3 s later.
class Sheep : public engine::Component, public Hurtable {
  public:
    engine::Ref<engine::SkeletonAnimation> skeleton;
    engine::Ref<engine::GameObject> die;  // template
    std::shared_ptr<engine::AudioClip> arrowed;
    engine::Ref<engine::Transform> centerPos;
    engine::Ref<engine::Rigidbody2D> body;
    bool isAllowGroundHit = false;
    bool isMoving = true;

    static constexpr float kFallHeight = -5;

    // The death routine, not started: whoever starts it hosts it (a bomb, a rocket, the sheep).
    engine::Routine runCoroutineDie();
    bool isDead() const { return idDie; }

    // A blast starts the death routine on its host. Fire only shows its flames: the sheep dies
    // by its own trigger when the fire enters it.
    bool onBlast(engine::Component& host, int damage, bool tagged) override;
    bool onFire(int) override { return true; }

    void update() override;
    void onTriggerEnter2D(engine::Collider2D& other) override;
    void onCollisionEnter2D(const engine::Collision2D& collision) override;

  private:
    engine::Routine runCoroutineDieByArrow(engine::Ref<engine::GameObject> tip);
    engine::Routine runCoroutineVaCHam();
    // The first step of every death: tweens stopped, body loose, the clip. True when it is the
    // first death (the level fails now).
    bool beginDeath(bool looseBody);
    void strip();
    void openFailPanel();
    void setPose(const std::string& name, bool loop);
    void playSound(const std::shared_ptr<engine::AudioClip>& clip);
    bool isVaCham = false;
    bool idDie = false;
};

}  // namespace game
