#pragma once
#include <string>

#include "engine/time/routine.hpp"

namespace engine {
class World;
}

namespace game {

// Shows short self-closing messages over the current screen. Toasts do not queue: each call
// places its own, above the ones before it.
class Toast {
  public:
    static inline const std::string kTemplate = "Kelvarin/Toast";

    // Places "Kelvarin/Toast" under "UICanvas" showing `str` for `time` scaled seconds.
    static void show(engine::World& world, const std::string& str, float time);
    // A routine for the caller to run: waits `delay` scaled seconds, then shows the toast.
    static engine::Routine show(engine::World& world, std::string str, float time, float delay);
};

}  // namespace game
