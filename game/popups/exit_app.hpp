#pragma once
#include "engine/scene/component.hpp"
#include "game/popups/dialog_confirm_listener.hpp"

namespace game {

// Asks to leave the app when the Back key goes down, unless a popup has the key.
class ExitApp : public engine::Component {
  public:
    // Yes quits the app; No only closes the popup.
    class ListenerDialogConfirm : public DialogConfirmListener {
      public:
        explicit ListenerDialogConfirm(engine::World& world) : world_(world) {}
        void OnNo() override {}
        void onOk() override;

      private:
        engine::World& world_;
    };

    void update() override;
};

}  // namespace game
