#pragma once
#include <string>

#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"
#include "engine/ui/image.hpp"

namespace game {

// A full-screen black image that fades the screen in or out in real time; fading in can end
// with a scene load. Its operations are bound in scene data.
class PanelFade : public engine::Component {
  public:
    engine::Ref<engine::Image> image;
    std::string cScene;

    static constexpr float kFadeSeconds = 1.0f;

    // From black to clear, then hides the fader and sets the time scale back to 1.
    void fadeOut();
    // From clear to black, then loads `Cname` at once (nothing when it is empty).
    void fadeIn(std::string Cname);
    void OnUpdateTween(float value);

  private:
    bool takeImage();
    void fadeTo(float alpha, void (PanelFade::*done)());
    void fadeOutDone();
    void fadeInDone();
};

}  // namespace game
