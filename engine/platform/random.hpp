#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// The game's random source. Integer ranges exclude max, float ranges include it; when max <= min
// the result is min. Every call takes exactly one draw, so a script lines up with the calls.
// Main thread only.
class Random {
  public:
    static void seed(std::uint64_t value);
    static int range(int min, int max);
    static float range(float min, float max);
    // In [0, 1], both ends included.
    static float value();

    // The next draws return these values in order, then the generator takes over again.
    // Integer ranges take the value's floor clamped into [min, max - 1]; float ranges and value()
    // return it as given. Replaces any draws still scripted.
    static void script(std::vector<double> draws);
    static std::size_t scriptedLeft();

    // A seed for a generator of its own (a particle system's), from a stream apart from the
    // game's draws: effects never shift what the game draws next, nor eat scripted values, and
    // a run's seed still decides every particle.
    static std::uint64_t streamSeed();
};

}  // namespace engine
