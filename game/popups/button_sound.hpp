#pragma once
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"

namespace game {

// A random click sound for the button on its object, played on a source of its own (the mute
// flags and the one-clip gate do not apply).
class ButtonSound : public engine::Component {
  public:
    std::vector<std::shared_ptr<engine::AudioClip>> audioList;
    engine::Ref<engine::AudioSource> audioSource;

    void start() override;
    void onClick();
};

}  // namespace game
