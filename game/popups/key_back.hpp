#pragma once
#include <memory>
#include <string>

#include "engine/audio/audio_clip.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/ref.hpp"

namespace game {

// Loads a fixed scene on the Back key or through a back button, unless its panel is up.
class KeyBack : public engine::Component {
  public:
    std::string ToScene;
    std::shared_ptr<engine::AudioClip> audioClip;
    engine::Ref<engine::GameObject> ModePanel;

    void ButtonBack(engine::GameObject* btnback);
    void update() override;

  private:
    bool blocked() const;
};

}  // namespace game
