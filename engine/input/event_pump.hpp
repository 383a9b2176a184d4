#pragma once

namespace engine {

class Input;

// Turns a window's SDL events into input events: the left mouse button works the first touch,
// Escape (or the Android back key) is the Back key. Positions become screen pixels with the
// origin bottom-left.
class EventPump {
  public:
    // Drains the SDL event queue into `input` (none: the events are dropped); false once the
    // window was asked to close. `heightPixels` is the window's height, to turn SDL's top-left
    // origin around.
    bool poll(Input* input, int heightPixels);
    // Forgets a press whose release never came (the window closed).
    void reset() { pointerDown_ = false; }

  private:
    bool pointerDown_ = false;
};

}  // namespace engine
