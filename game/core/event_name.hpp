#pragma once
#include <string>

namespace game {

// The names of the event bus's events, in one list so that a typo fails to compile instead of
// dropping an event. Scene data may name the reward events too (`RewardedVideoProvider`).
class EventName {
  public:
    // A balloon popped (the sender is the balloon).
    static inline const std::string BallonKilled = "BallonKilled";
    // A homing bomb appeared ("1") or went ("-1").
    static inline const std::string SmartBombChange = "SmartBombChange";
    // The hero shot an arrow.
    static inline const std::string ArrowShot = "LevelManager_ArrowShot";
    // A star was collected.
    static inline const std::string StarTrigger = "StarTrigger";
    // Hints to add (a signed whole number).
    static inline const std::string UpdateHint = "UpdateHint";
    // The rewarded video paid out, or failed, for Power and for arrows.
    static inline const std::string UpdateHintRewand = "UpdateHintRewand";
    static inline const std::string UpdateHintRewandFail = "UpdateHintRewandFail";
    static inline const std::string UpdateArrowRewand = "UpdateArrowRewand";
    static inline const std::string UpdateArrowRewandFail = "UpdateArrowRewandFail";
};

}  // namespace game
