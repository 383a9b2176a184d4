#pragma once

namespace engine {

// Turns a window's SDL events into input events: the left mouse button works the first touch,
// Escape (or the Android back key) is the Back key. Positions become screen pixels with the
// origin bottom-left.
class EventPump {
  public:
    // Drains the SDL event queue; false once the window was asked to close. `heightPixels` is
    // the window's height, to turn SDL's top-left origin around. Typed text is taken only
    // while a text entry has the focus.
    bool poll(int heightPixels);
    // Forgets a press whose release never came (the window closed).
    void reset() { pointerDown_ = false; }

  private:
    bool pointerDown_ = false;
    bool typing_ = false;
    bool synced_ = false;  // SDL starts with text input on: the first poll sets it as wanted
};

}  // namespace engine
