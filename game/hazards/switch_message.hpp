#pragma once
#include "engine/scene/game_object.hpp"
#include "engine/scene/ref.hpp"

namespace game {

// What the switches share: the weak-contact message, the lamp colours and the test that
// makes a contact a strong hit whatever its impulse.
class SwitchMessage {
  public:
    static constexpr float kToggleThreshold = 3.0f;
    static constexpr float kLockOutSeconds = 10.0f;
    static constexpr float kMessageDelay = 1.0f;

    // Shows `mess` (when set and allowed) growing to scale 1 over 1 s from the scale it has.
    static void show(const engine::Ref<engine::GameObject>& mess, bool allowed);
    // An arrow's tip or root, or anything whose body's object is a heavy hammer.
    static bool strongHit(const engine::Collision2D& c);
    static bool fromGround(const engine::Collision2D& c);

    enum class Hit { Ignore, Fire, Message };
    // How a one-shot switch answers a contact: the ground is ignored; a strong hit, or one at
    // `threshold` or more, fires it while it is on; any other hit shows the message (a strong hit
    // on a switch already off shows nothing).
    static Hit weigh(const engine::Collision2D& c, bool isOn, float threshold);
    // How a toggling switch answers a contact: ignored while locked out or from the ground;
    // a strong hit, or one at the toggle threshold or more, toggles it (Fire); any other hit
    // shows the message.
    static Hit weighToggle(const engine::Collision2D& c, bool isActive);
    // Logs once per switch that its driven object is missing.
    static void missing(const engine::GameObject* self, const char* what);
};

}  // namespace game
