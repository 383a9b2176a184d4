#pragma once
#include <functional>
#include <memory>

#include "engine/scene/component.hpp"
#include "game/core/game_state.hpp"
#include "game/popups/dialog_confirm_listener.hpp"

namespace game {

// The demo page: one button per popup kind.
class TestLib_ToastandDialog : public engine::Component {
  public:
    // Answers with a toast of its own name.
    class ListenerDialogConfirm : public DialogConfirmListener {
      public:
        void OnNo() override;
        void onOk() override;
    };

    // DialogRate.ShowDialogRating, filled in by the rate popup where it exists.
    static inline std::function<void(std::shared_ptr<DialogConfirmListener>)>& showDialogRating =
        GameState::get().showDialogRating;

    void onShowDialogApps();
    void onShowToast();
    void onShowAleart();
    void onDialogAleartYes();
    void onShowDialogConfirm();
    void onShowDialogConfirmBig();
    void onShowDialogRate();
};

}  // namespace game
