#pragma once
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/scene/component.hpp"
#include "engine/time/routine.hpp"

namespace game {

// Impact sound of a level object: a random clip through the sound manager on any contact,
// at most one a second, and none in the object's first second.
class AudioShot : public engine::Component {
  public:
    std::vector<std::shared_ptr<engine::AudioClip>> audioList;
    bool isPlaying = false;
    bool isActive = false;

    // The guarded impact sound, once.
    engine::Routine PlayShot();
    // A random clip through the one-shot player at once, without the guards.
    void ForcePlayShot();

    void start() override;
    void onCollisionEnter2D(const engine::Collision2D&) override;
    void onTriggerEnter2D(engine::Collider2D&) override;

  private:
    engine::Routine activate();
    std::shared_ptr<engine::AudioClip> pick() const;
};

}  // namespace game
