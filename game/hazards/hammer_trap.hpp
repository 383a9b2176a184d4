#pragma once
#include <memory>

#include "engine/audio/audio_clip.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/ref.hpp"
#include "engine/time/routine.hpp"

namespace game {

// A heavy hammer that drops to the height of `moveHere` in 2 s (bouncing) and lifts back in
// 1 s, while `gearItem` turns to 180 and back to 0 degrees. It moves its own transform with
// tweens and reacts to no contact; what it strikes reads its tag.
class HammerTrap : public engine::Component {
  public:
    engine::Ref<engine::GameObject> moveHere;
    engine::Ref<engine::GameObject> gearItem;
    float curentY = 0;
    std::shared_ptr<engine::AudioClip> hammer;
    std::shared_ptr<engine::AudioClip> hammer2;
    bool playOnStart = true;
    bool play = true;

    static constexpr float kDropSeconds = 2;
    static constexpr float kLiftSeconds = 1;

    void startHammer();
    void StartHammerComplete();
    void setPlay(bool p) { play = p; }

    void start() override;

  private:
    engine::Routine playSounds();
};

}  // namespace game
