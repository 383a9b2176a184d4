#pragma once
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/scene/component.hpp"
#include "engine/time/routine.hpp"

namespace game {

// Wood sound of a level object: a random clip through the one-shot player when a collider
// tagged "Wooden" enters its trigger, then quiet for five times that clip's length.
class AudioShotBow : public engine::Component {
  public:
    std::vector<std::shared_ptr<engine::AudioClip>> woddenList;
    bool isPlaying = false;

    void onTriggerEnter2D(engine::Collider2D& other) override;

  private:
    engine::Routine playWood();
};

}  // namespace game
