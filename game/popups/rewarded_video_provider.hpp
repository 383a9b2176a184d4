#pragma once
#include <string>

#include "engine/scene/component.hpp"

namespace game {

// The rewarded-video provider of this desktop build: it has no videos, so every request ends
// in the failure event that the reward popups listen to.
class RewardedVideoProvider : public engine::Component {
  public:
    // "UpdateHintRewandFail" or "UpdateArrowRewandFail".
    std::string failEvent;

    // Bound to a reward popup's watch button, after the popup's own handler.
    void ShowVideo();
};

}  // namespace game
