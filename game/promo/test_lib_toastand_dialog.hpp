#pragma once

#include "engine/scene/component.hpp"
#include "game/popups/dialog_confirm_listener.hpp"

namespace game {

// The demo page: one button per popup kind.
class TestLib_ToastandDialog : public engine::Component {
  public:
    // Answers with a toast of its own name.
    class ListenerDialogConfirm : public DialogConfirmListener {
      public:
        explicit ListenerDialogConfirm(engine::World& world) : world_(world) {}
        void OnNo() override;
        void onOk() override;

      private:
        engine::World& world_;
    };

    void onShowDialogApps();
    void onShowToast();
    void onShowAleart();
    void onDialogAleartYes();
    void onShowDialogConfirm();
    void onShowDialogConfirmBig();
    void onShowDialogRate();
};

}  // namespace game
