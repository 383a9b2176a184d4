/*
 * Listens for a video's success and failure events while enabled, and turns a valid positive
 * amount into a grant, an effect, a sound and a delayed close. The click handler only shows the
 * loading state; the outcome arrives later as an event. Events, grant and toast are virtual, so a
 * derived popup changes the reward while succeeded() and failed() keep the sequence.
 */
#include "game/popups/dialog_rewand.hpp"

#include <charconv>

#include "engine/core/debug_log.hpp"
#include "engine/engine.hpp"
#include "engine/scene/component_registry.hpp"
#include "game/audio/audio_manager.hpp"
#include "game/core/event_manager.hpp"
#include "game/core/event_name.hpp"
#include "game/popups/toast.hpp"

namespace game {

ENGINE_COMPONENT(DialogRewand) {
    type.field("btn1Text", &DialogRewand::btn1Text)
        .field("dialogControl", &DialogRewand::dialogControl)
        .field("unlockEffect", &DialogRewand::unlockEffect)
        .field("audioUnlock", &DialogRewand::audioUnlock)
        .field("ButtonClose", &DialogRewand::ButtonClose)
        .op("onRewandClick", &DialogRewand::onRewandClick);
}

// The whole text must be the number: "5" gives 5 and "-1" gives -1, while "5x" stops before the
// end and gives nothing. from_chars also refuses a leading space or plus sign, and "3000000000" is
// out of range for int.
std::optional<int> DialogRewand::parseAmount(const MyEvent::Param& param) {
    if (!param || param->empty()) return std::nullopt;
    const std::string& s = *param;
    int value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return value;
}

// Builds new listeners on each call, so subscribing and unsubscribing have to bind the same object
// and methods for StopListening to find a match.
DialogRewand::Hearing DialogRewand::hearing() {
    return {EventName::UpdateHintRewand, MyEvent::bind<&DialogRewand::UpdateHintRewand>(this),
            EventName::UpdateHintRewandFail,
            MyEvent::bind<&DialogRewand::UpdateHintRewandFail>(this)};
}

// Unsubscribing can happen more than once: after a grant, then again from onDisable() and
// onDestroy().
void DialogRewand::listen(bool on) {
    Hearing h = hearing();
    if (on) {
        EventManager::StartListening(*world(), h.okEvent, std::move(h.ok));
        EventManager::StartListening(*world(), h.failEvent, std::move(h.fail));
    } else {
        EventManager::StopListening(*world(), h.okEvent, h.ok);
        EventManager::StopListening(*world(), h.failEvent, h.fail);
    }
}

void DialogRewand::UpdateHintRewand(engine::GameObject*, const MyEvent::Param& param) {
    succeeded(param);
}

void DialogRewand::UpdateHintRewandFail(engine::GameObject*, const MyEvent::Param&) {
    failed();
}

// Relies on the layout: the caption must be a direct child of the button. Otherwise this is null
// and callers skip the button.
engine::Button* DialogRewand::watchButton() const {
    engine::Text* caption = btn1Text.get();
    engine::Transform* parent = caption ? caption->transform().parent() : nullptr;
    return parent ? parent->gameObject()->getComponent<engine::Button>() : nullptr;
}

void DialogRewand::onRewandClick() {
    if (btn1Text) btn1Text->setText("Loading");
    // Closing is locked while the video loads; both succeeded() and failed() unlock it first.
    if (ButtonClose) ButtonClose->interactable = false;
}

void DialogRewand::succeeded(const MyEvent::Param& param) {
    if (ButtonClose) ButtonClose->interactable = true;
    std::optional<int> amount = parseAmount(param);
    if (!amount) {
        world()->log().warning("reward event with an amount that is no whole number: \"" +
                               param.value_or("(none)") + "\"");
        return;
    }
    // Zero or less earns nothing. The subscription stays, so a later video can still pay.
    if (*amount <= 0) {
        if (engine::Button* watch = watchButton()) watch->interactable = true;
        if (btn1Text) btn1Text->setText("Dont Miss");
        return;
    }
    // Passes on the original text and not the parsed number, so "05" is accepted as 5 but the
    // toast reads "05".
    grant(*param);
    engine::World& e = *world();
    if (engine::GameObject* fx = unlockEffect.get())
        if (engine::GameObject* clone = e.instantiate(fx, {0, 5, 1}, {0, 0, 0}))
            clone->transform().rotate({90, 0, 0});
    if (AudioManager* player = AudioManager::createIfNeeded(*world()))
        player->PlaySound(audioUnlock);
    startCoroutine(closeThenThank(*param));
    if (engine::Button* watch = watchButton()) watch->interactable = false;
    if (btn1Text) btn1Text->setText("Thanks");
    // Ends the subscription, so a repeated success event cannot grant again while the popup waits
    // to close.
    listen(false);
}

void DialogRewand::failed() {
    if (ButtonClose) ButtonClose->interactable = true;
    if (btn1Text) btn1Text->setText("No Video");
}

void DialogRewand::grant(const std::string& param) {
    EventManager::TriggerEvent(*world(), EventName::UpdateHint, nullptr, param);
}

std::string DialogRewand::toastText(const std::string& param) const {
    return "You received " + param + " Power";
}

// Takes the text by value because the event's own string may be gone after the wait. Closing goes
// through the no answer, so the popup's listener hears OnNo.
engine::Routine DialogRewand::closeThenThank(std::string param) {
    co_await engine::waitSeconds(2);
    if (dialogControl) dialogControl->onConfirmPostNo();
    Toast::show(*world(), toastText(param), toastSeconds());
}

}  // namespace game
