/*
 * Holds one popup's visible parts, the targets of its answer and the way it closes. The opener
 * fills it before start(), after which the answer methods deliver the result and close it.
 */
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/render/sprite.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"
#include "engine/time/routine.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/popups/dialog_confirm_listener.hpp"

namespace game {

// The component on the root of every popup template: what it says, and how the player's answer
// gets back to the caller. An answer runs the action, then tells the listener, then hides.
class DialogConfirmControl : public engine::Component {
  public:
    using Action = std::function<void()>;

    // References into the template; one that is unset makes its setter do nothing.
    engine::Ref<engine::Text> title;
    engine::Ref<engine::Text> mess;
    engine::Ref<engine::Text> btn1Text;
    engine::Ref<engine::Image> btn1img;
    engine::Ref<engine::Text> btn2Text;
    engine::Ref<engine::Button> close;
    // True destroys the popup on closing; false only deactivates it, so that Show can bring it
    // back.
    bool destroyOnDimiss = true;
    // Both actions are cleared in onDisable, so a popup shown again needs them set again.
    Action callbackYes;
    Action callbackNo;
    std::shared_ptr<DialogConfirmListener> readyListener;
    // Read in start, Show and hide, so a change takes effect at the next of these.
    bool activeAnimation = true;
    std::string anim_Show = "ShowPopup_Zoom";
    std::string anim_Hide = "HidePopup_AlphaHide";

    void onConfirmPostYes();
    void onConfirmPostNo();
    void Show();

    void setTitle(const std::string& text);
    void setText(const std::string& text);
    void setBtn1Name(const std::optional<std::string>& text);
    void setBtn2Name(const std::optional<std::string>& text);
    void setBtn1Image(std::shared_ptr<engine::Sprite> sprite);
    void setVisiableButtonClose(bool isShow);
    void setAction(Action yes, Action no);
    void setListener(std::shared_ptr<DialogConfirmListener> listener);
    void SetActiveAnimation(bool isActive);

    void start() override;
    void update() override;
    void onDisable() override;
    void onDestroy() override;

  private:
    void hide();
    void playClip(const std::string& name);
    // Used when destroyOnDimiss is false: gives the hide clip 0.5 s, then deactivates.
    engine::Routine deactivateLater();
};

}  // namespace game
