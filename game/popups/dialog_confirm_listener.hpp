#pragma once

namespace game {

// How a popup tells its caller the player's answer. The popup keeps a shared reference; the
// caller makes the listener and need not keep one. Each answer is called at most once per
// showing, on the main thread, after the popup's own yes/no action and before it hides:
// - `DialogConfirmControl` (confirm, alert, reward popups): `onOk` from its yes button
//   (`onConfirmPostYes`); `OnNo` from its no or close button, the Back key, and a reward
//   popup closing itself after a watched video (`onConfirmPostNo`).
// - `DialogRate`: never `onOk`; `OnNo` when the player declines (`NoRateIt`) or sends
//   feedback: at once when it removes itself, else 0.5 s later as it hides. Rating loads the
//   next level and answers nothing.
class DialogConfirmListener {
  public:
    virtual ~DialogConfirmListener() = default;
    virtual void OnNo() = 0;
    virtual void onOk() = 0;
};

}  // namespace game
