#pragma once

namespace engine {

class Input;

// Turns a window's SDL events into input events: the left mouse button works the first touch,
// Escape (or the Android back key) is the Back key. Positions become screen pixels with the
// origin bottom-left.
class EventPump {
  public:
    // Where the game's screen lies in the window, in window pixels from the top-left.
    struct Area {
        int x = 0, y = 0, width = 0, height = 0;
    };
    // Drains the SDL event queue into `input` (none: the events are dropped); false once the
    // window was asked to close. Pointer positions become pixels of the game's screen
    // `screen`, origin bottom-left. Typed text is taken only while a text entry has the focus.
    bool poll(Input* input, const Area& screen);
    // The window changed size since the last call.
    bool takeResized() {
        bool r = resized_;
        resized_ = false;
        return r;
    }
    // Forgets a press whose release never came (the window closed).
    void reset() { pointerDown_ = false; }

  private:
    bool pointerDown_ = false;
    bool typing_ = false;
    bool resized_ = false;
    bool synced_ = false;  // SDL starts with text input on: the first poll sets it as wanted
};

}  // namespace engine
