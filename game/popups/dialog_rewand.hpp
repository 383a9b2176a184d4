#pragma once
#include <memory>
#include <optional>
#include <string>

#include "engine/audio/audio_clip.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/ref.hpp"
#include "engine/time/routine.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "game/core/my_event.hpp"
#include "game/popups/dialog_confirm_control.hpp"

namespace game {

// The Power reward popup: it waits for the rewarded-video provider's events and grants the
// amount of Power a watched video earned, once.
class DialogRewand : public engine::Component {
  public:
    engine::Ref<engine::Text> btn1Text;
    engine::Ref<DialogConfirmControl> dialogControl;
    engine::Ref<engine::GameObject> unlockEffect;
    std::shared_ptr<engine::AudioClip> audioUnlock;
    engine::Ref<engine::Button> ButtonClose;

    void UpdateHintRewand(engine::GameObject* obj, const MyEvent::Param& param);
    void UpdateHintRewandFail(engine::GameObject* obj, const MyEvent::Param& param);
    void onRewandClick();

    void onEnable() override { listen(true); }
    void onDisable() override { listen(false); }
    void onDestroy() override { listen(false); }

    // A decimal integer (an optional '-' and digits that fit 32 bits), or nothing.
    static std::optional<int> parseAmount(const MyEvent::Param& param);

  protected:
    // The two events this popup hears and the handlers they call.
    struct Hearing {
        const std::string& okEvent;
        MyEvent::Listener ok;
        const std::string& failEvent;
        MyEvent::Listener fail;
    };
    virtual Hearing hearing();
    virtual void grant(const std::string& param);
    virtual std::string toastText(const std::string& param) const;
    virtual float toastSeconds() const { return 5; }
    void succeeded(const MyEvent::Param& param);
    void failed();

  private:
    // Subscribes or unsubscribes the two handlers of `hearing()`.
    void listen(bool on);
    engine::Button* watchButton() const;
    engine::Routine closeThenThank(std::string param);
};

}  // namespace game
