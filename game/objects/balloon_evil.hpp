#pragma once
#include <memory>

#include "engine/audio/audio_clip.hpp"
#include "engine/core/math.hpp"
#include "engine/physics/collision2d.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/ref.hpp"
#include "game/objects/hurtable.hpp"

namespace game {

// An evil balloon: floats upward, pops at an arrow's tip or a heavy hammer (and when a blast
// or fire calls forceDestroy), tells the level on the event bus, and fails the level when it
// escapes above height 12.
class BalloonEvil : public engine::Component, public Hurtable {
  public:
    engine::Ref<engine::GameObject> effectPop;         // template
    engine::Ref<engine::GameObject> effectInvisiable;  // template
    bool unShootable = false;
    std::shared_ptr<engine::AudioClip> popAudio;
    std::shared_ptr<engine::AudioClip> InvisiableAudio;
    float floatForce0 = 20;
    float floatForce1 = 2;

    static constexpr float kEscapeHeight = 12;

    // Pops the balloon once; later calls do nothing.
    void forceDestroy();
    bool exploded() const { return isExploded; }
    engine::Vec3 lastTickPosition() const { return lasPos; }

    // A blast pops it when its test on the balloon passed; fire always does.
    bool onBlast(engine::Component& host, int damage, bool tagged) override;
    bool onFire(int damage) override;

    void fixedUpdate() override;
    void update() override;
    void onCollisionEnter2D(const engine::Collision2D& collision) override;
    void onTriggerEnter2D(engine::Collider2D& other) override;
    void onBecameInvisible() override;

  private:
    bool isExploded = false;
    engine::Vec3 lasPos;
    int time = 0;
};

}  // namespace game
