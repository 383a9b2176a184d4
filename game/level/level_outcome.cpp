/*
 * Records the first result of a level run and formats it as text; later observations change
 * nothing.
 */
#include "game/level/level_outcome.hpp"

#include <cstdio>

namespace game {

void LevelOutcome::observe(bool won, bool failed, double at, int stars) {
    if (state_ != State::Playing || (!won && !failed)) return;
    // A win takes precedence when both flags are set in the same call. The stars are stored for a
    // failure too, but line() leaves them out.
    state_ = won ? State::Won : State::Failed;
    stars_ = stars;
    at_ = at;
}

std::string LevelOutcome::line() const {
    char time[32];
    std::snprintf(time, sizeof time, "%.3f", at_);
    const std::string head = "level " + std::to_string(level_) + ": ";
    switch (state_) {
        case State::Won:
            return head + "won, " + std::to_string(stars_) + " stars" + ", at " + time + " s";
        case State::Failed:
            return head + "failed at " + time + " s";
        case State::Playing:
            break;
    }
    return head + "playing";
}

}  // namespace game
