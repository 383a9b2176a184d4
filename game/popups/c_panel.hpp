#pragma once
#include <string>

#include "engine/anim/animation.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"

namespace game {

// Plays a panel's show and hide clips by stepping them in real time, so that panels animate
// while the game is paused.
class CPanel : public engine::Component {
  public:
    static inline int uiAnimation = 0;  // clips of every panel playing now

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
