#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/particle_system.hpp"
#include "engine/audio/audio_clip.hpp"
#include "engine/physics/collision2d.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/ref.hpp"
#include "engine/time/routine.hpp"

namespace game {

// A bomb with a fuse: armed 0.5 s after it is made, lit by a tagged collision (or by fire and
// its homing bomb at any time), it explodes 3 s after lighting: balloons pop, sheep die, blocks
// lose levels, hinges break, many pieces drop through the floor and bodies are pushed away.
class Bomb : public engine::Component {
  public:
    engine::Ref<engine::ParticleSystem> fire;
    bool isActiveCollision = false;
    bool isACtiveBoom = false;
    bool isSmartBoom = false;
    engine::Ref<engine::GameObject> BomExpolor;  // template
    std::shared_ptr<engine::AudioClip> audioFire;
    std::shared_ptr<engine::AudioClip> audioExplosison;
    int damage = 3;
    std::vector<std::string> tags;
    // The blast's reach in world units; scene data may change it (never below 0).
    float radius = 1;

    bool IsExploer() const { return isExploer; }
    bool IsActiveBom() const { return isACtiveBoom; }
    void forceDestroy();
    void destroySmartBomb();
    engine::Routine StartBomb();

    void awake() override;
    void onCollisionEnter2D(const engine::Collision2D& collision) override;

  private:
    engine::Routine arm();
    void light();
    void blast();
    bool isExploer = false;
};

}  // namespace game
