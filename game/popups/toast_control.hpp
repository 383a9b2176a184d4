#pragma once
#include <string>

#include "engine/scene/component.hpp"
#include "engine/time/routine.hpp"

namespace game {

// The component on the toast template's root: shows its message for `time` scaled seconds,
// plays the hide clip and removes itself 1 s later.
class ToastControl : public engine::Component {
  public:
    static inline const std::string kNothing = "nothing to show";

    bool isClosed = false;
    std::string textStr;
    float time = 0;
    std::string anim_Show = "ShowPopup_Zoom";
    std::string anim_Hide = "HidePopup_AlphaHide";

    // Closes the toast now, before its time runs out.
    void onClose();
    void setText(std::string str) { textStr = std::move(str); }
    void setTime(float t) { time = t; }

    void start() override;

  private:
    engine::Routine showing();
    void playClip(const std::string& name);
};

}  // namespace game
