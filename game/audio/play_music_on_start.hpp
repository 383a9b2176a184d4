#pragma once
#include <string>

#include "engine/scene/component.hpp"

namespace game {

// Starts a music track through the sound manager when its object starts: lets a scene with
// no menu panel of its own (a placeholder, a test scene) have its music.
class PlayMusicOnStart : public engine::Component {
  public:
    std::string music = "bgmusic";
    bool force = false;

    void start() override;
};

}  // namespace game
