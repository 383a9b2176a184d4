#pragma once
#include "engine/anim/particle_system.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"
#include "engine/time/routine.hpp"

namespace game {

// Ends an effect: stops its particles after `time`, removes the object `delayToDestroy` later.
class StopEffect : public engine::Component {
  public:
    engine::Ref<engine::ParticleSystem> effect;
    float time = 1;
    bool isDestroyAfterStop = false;  // not read
    float delayToDestroy = 10;

    void start() override;

  private:
    engine::Routine run();
};

}  // namespace game
