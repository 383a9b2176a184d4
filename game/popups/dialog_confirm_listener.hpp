#pragma once

namespace game {

// How a popup tells its caller the player's answer. The popup keeps a shared reference; the
// caller makes the listener and need not keep one.
class DialogConfirmListener {
  public:
    virtual ~DialogConfirmListener() = default;
    virtual void OnNo() = 0;
    virtual void onOk() = 0;
};

}  // namespace game
