#pragma once
#include <vector>

#include "engine/scene/bound_call.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/ref.hpp"
#include "engine/time/routine.hpp"

namespace game {

// The win board's result stars: shows the first k of its stars one after another, one per
// interval of scaled time, and tells `onStar` (with the star's index as argument) as each
// one appears.
class StarEffect : public engine::Component {
  public:
    std::vector<engine::Ref<engine::GameObject>> stars;
    float interval = 0.4f;
    engine::BoundCall onStar;

    // Hides every star, then shows the first `count` (clamped to the stars there are).
    void show(int count);
    // How many stars the last show asked for.
    int shownCount() const { return count_; }
    engine::GameObject* star(int index) const;

  private:
    engine::Routine reveal(int count);
    engine::RoutineHandle running_;
    int count_ = 0;
};

}  // namespace game
