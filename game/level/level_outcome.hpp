#pragma once
#include <optional>
#include <string>

namespace game {

// How a level run ended, as the one line a headless run prints: won (with its stars), failed,
// or still playing. The first of won and failed sticks: a resume after a win does not undo it.
class LevelOutcome {
  public:
    enum class State { Playing, Won, Failed };

    explicit LevelOutcome(int level = 0) : level_(level) {}

    // Seen once a frame; `at` is the level's time, `stars` the rating a win earns now.
    void observe(bool won, bool failed, double at, int stars);

    State state() const { return state_; }
    int level() const { return level_; }
    int stars() const { return stars_; }
    double at() const { return at_; }

    // "level N: won, S stars, at T s", "level N: failed at T s" or "level N: playing".
    std::string line() const;

  private:
    int level_ = 0;
    State state_ = State::Playing;
    int stars_ = 0;
    double at_ = 0;
};

}  // namespace game
