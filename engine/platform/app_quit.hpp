#pragma once

namespace engine {

// A request to end the run: the stores are flushed first, then the engine sees the flag and
// stops after the current frame.
class AppQuit {
  public:
    static void request();
    static bool requested();
    static void clear();
};

}  // namespace engine
