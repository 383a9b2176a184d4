#pragma once
#include <string>

#include "engine/anim/animation.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"
#include "game/core/game_state.hpp"

namespace game {

// Plays a panel's show and hide clips by stepping them in real time, so that panels animate
// while the game is paused.
class CPanel : public engine::Component {
  public:
    // Clips playing now.
    static int& uiAnimation(engine::World& w) { return GameState::of(w).uiAnimation; }

    bool freez = false;
    std::string hide;
    std::string show;
    std::string currentClip;
    engine::Ref<engine::Animation> anim;

    bool isPlaying() const { return _isPlaying; }
    void setIsPlaying(bool v);

    void awake() override;
    void onEnable() override;

    void SetVisible(bool visible, bool immediate);
    void PlayClip(std::string clip);

  private:
    engine::Routine clipRoutine(std::string clip);
    bool _isPlaying = false;
};

}  // namespace game
