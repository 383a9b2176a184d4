#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <random>
#include <vector>

namespace engine {

// The game's random source. Integer ranges exclude max, float ranges include it; when max <= min
// the result is min. Every call takes exactly one draw, so a script lines up with the calls.
// A service of the world (`world.service<Random>()`), seeded from the system unless told.
// Main thread only.
class Random {
  public:
    void seed(std::uint64_t value);
    int range(int min, int max);
    float range(float min, float max);
    // In [0, 1], both ends included.
    float value();

    // The next draws return these values in order, then the generator takes over again.
    // Integer ranges take the value's floor clamped into [min, max - 1]; float ranges and value()
    // return it as given. Replaces any draws still scripted.
    void script(std::vector<double> draws) { scripted_.assign(draws.begin(), draws.end()); }
    std::size_t scriptedLeft() const { return scripted_.size(); }

    // A seed for a generator of its own (a particle system's), from a stream apart from the
    // game's draws: effects never shift what the game draws next, nor eat scripted values, and
    // a run's seed still decides every particle.
    std::uint64_t streamSeed();

  private:
    std::optional<double> nextScripted();
    double unitInclusive();

    std::mt19937_64 engine_{std::random_device{}()};
    std::mt19937_64 streams_{engine_()};
    std::deque<double> scripted_;
};

}  // namespace engine
