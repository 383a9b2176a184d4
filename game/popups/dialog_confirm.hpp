#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/render/sprite.hpp"
#include "game/popups/dialog_confirm_listener.hpp"

namespace game {

class DialogConfirmControl;

// Opens popups: each operation clones a stored template under the scene object "UICanvas" and
// fills its DialogConfirmControl before the popup's first frame. Nothing is returned; the caller
// hears the answer through the Yes action or the listener it passed.
class DialogConfirm {
  public:
    using Action = std::function<void()>;
    using Listener = std::shared_ptr<DialogConfirmListener>;

    static void showAlert(engine::World& world, const std::string& title, const std::string& text,
                          Action yes);
    static void show(engine::World& world, const std::string& title, const std::string& text,
                     bool isShowClose, Listener listen);
    // A caption that is absent keeps the template's caption.
    static void show(engine::World& world, const std::string& title, const std::string& text,
                     const std::optional<std::string>& btn1Name,
                     const std::optional<std::string>& btn2Name, bool isShowClose, Listener listen);
    static void showBig(engine::World& world, const std::string& title, const std::string& text,
                        bool isShowClose, Listener listen);
    static void showDialogConfirm(engine::World& world, const std::string& title,
                                  const std::string& text, bool isShowClose, bool isAnimation,
                                  Action yes);
    static void showUnlock(engine::World& world, const std::string& title, const std::string& text,
                           const std::optional<std::string>& textBtn,
                           std::shared_ptr<engine::Sprite> img, Action yes);
    static void showRewand_Power(engine::World& world);
    static void showRewand_Arrow(engine::World& world);

    static inline const std::string kAlert = "Kelvarin/DialogAlert";
    static inline const std::string kConfirm = "Kelvarin/DialogConfirm";
    static inline const std::string kConfirmBig = "Kelvarin/DialogConfirmBig";
    static inline const std::string kUnlock = "Kelvarin/DialogUnlock";
    static inline const std::string kRewardPower = "Kelvarin/DialogRewand_Power";
    static inline const std::string kRewardArrow = "Kelvarin/DialogRewand Arrow";

  private:
    // The new popup's control, or null (logged) when the template, "UICanvas" or the control
    // is missing.
    static DialogConfirmControl* place(engine::World& world, const std::string& path);
    static DialogConfirmControl* placeWithText(engine::World& world, const std::string& path,
                                               const std::string& title, const std::string& text);
};

}  // namespace game
