#pragma once
#include <memory>

#include "engine/physics/collision2d.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/ref.hpp"
#include "engine/time/routine.hpp"

namespace game {

// A lever that bodies strike. The base weighs each contact, shows the message on a weak hit
// (from 1 s after start), locks a toggling lever out for 10 s after each toggle, and turns the
// lever; a kind says only what it works when turned (`turned`) and how it looks at start.
class Switch : public engine::Component {
  public:
    static constexpr float kToggleThreshold = 3.0f;
    static constexpr float kLockOutSeconds = 10.0f;
    static constexpr float kMessageDelay = 1.0f;

    engine::Ref<engine::GameObject> mess;
    bool isOn = true;
    bool isActive = true;  // false during a toggling lever's lock-out
    bool activeMess = false;

    void start() override;
    void onCollisionEnter2D(const engine::Collision2D& c) override;

    enum class Hit { Ignore, Fire, Message };
    // An arrow's tip or root, or anything whose body's object is a heavy hammer.
    static bool strongHit(const engine::Collision2D& c);
    static bool fromGround(const engine::Collision2D& c);
    // How a one-shot lever answers a contact: the ground is ignored; a strong hit, or one at
    // `threshold` or more, fires it while it is on; any other hit shows the message (a strong
    // hit on a lever already off shows nothing).
    static Hit weigh(const engine::Collision2D& c, bool isOn, float threshold);
    // How a toggling lever answers a contact: ignored while locked out or from the ground; a
    // strong hit, or one at the toggle threshold or more, toggles it; any other hit shows the
    // message.
    static Hit weighToggle(const engine::Collision2D& c, bool isActive);

  protected:
    // A toggling lever flips at each firing hit and locks out; a one-shot one turns off once
    // at `threshold`.
    enum class Kind { Toggle, OneShot };
    explicit Switch(Kind kind, float threshold = kToggleThreshold)
        : kind_(kind), threshold_(threshold) {}

    // At start, before the message timer: check the driven object, show the state set in data.
    virtual void setUp() = 0;
    // The lever has just turned on or off.
    virtual void turned(bool on) = 0;

    // Logs that the driven object is missing.
    void missing(const char* what) const;
    // The renderer's sprite and the lamp's colour (green on, black off) for a state.
    void look(bool turnedOn, const std::shared_ptr<engine::Sprite>& on,
              const std::shared_ptr<engine::Sprite>& off, engine::SpriteRenderer* lamp);

  private:
    void showMessage();
    engine::Routine runactiveMess();
    engine::Routine runCoroutine();

    Kind kind_;
    float threshold_;
};

}  // namespace game
