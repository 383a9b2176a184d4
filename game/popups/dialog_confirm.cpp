/*
 * Creates popups from templates under the scene's UICanvas and fills in their text, buttons and
 * callbacks. The show functions go through place, those with a title and text by way of
 * placeWithText, and differ in the template and in what they set on the control. When place
 * returns null they simply return: the caller is not told, and the callback passed in is dropped
 * without being called.
 */
#include "game/popups/dialog_confirm.hpp"

#include "engine/core/debug_log.hpp"
#include "engine/scene/world.hpp"
#include "game/core/game_state.hpp"
#include "game/popups/dialog_confirm_control.hpp"

namespace game {

DialogConfirmControl* DialogConfirm::place(engine::World& world, const std::string& path) {
    engine::World& e = world;
    // Template and canvas are both checked before anything is created, so a failure of either
    // leaves the scene unchanged.
    engine::GameObject* original = e.templates().load(path);
    if (!original) {
        world.log().error("popup template \"" + path + "\" is missing");
        return nullptr;
    }
    engine::GameObject* canvas = e.find("UICanvas");
    if (!canvas) {
        world.log().error("no scene object \"UICanvas\" to show \"" + path + "\" on");
        return nullptr;
    }
    engine::GameObject* popup = e.instantiate(original, &canvas->transform());
    if (!popup) return nullptr;
    auto* control = popup->getComponent<DialogConfirmControl>();
    if (!control) world.log().error("popup template \"" + path + "\" has no DialogConfirmControl");
    return control;
}

DialogConfirmControl* DialogConfirm::placeWithText(engine::World& world, const std::string& path,
                                                   const std::string& title,
                                                   const std::string& text) {
    DialogConfirmControl* d = place(world, path);
    // Null passes straight through, so callers need just one test before they set up the rest.
    if (d) {
        d->setTitle(title);
        d->setText(text);
    }
    return d;
}

void DialogConfirm::showAlert(engine::World& world, const std::string& title,
                              const std::string& text, Action yes) {
    DialogConfirmControl* d = placeWithText(world, kAlert, title, text);
    if (!d) return;
    // Assigned once the popup exists, so code that the control runs while it is being instantiated
    // does not see these callbacks yet.
    d->callbackYes = std::move(yes);
    d->callbackNo = nullptr;
}

void DialogConfirm::show(engine::World& world, const std::string& title, const std::string& text,
                         bool isShowClose, Listener listen) {
    DialogConfirmControl* d = placeWithText(world, kConfirm, title, text);
    if (!d) return;
    // Sets readyListener alone and leaves callbackYes and callbackNo as the new control has them,
    // unlike showAlert and showDialogConfirm.
    d->readyListener = std::move(listen);
    d->setVisiableButtonClose(isShowClose);
}

void DialogConfirm::show(engine::World& world, const std::string& title, const std::string& text,
                         const std::optional<std::string>& btn1Name,
                         const std::optional<std::string>& btn2Name, bool isShowClose,
                         Listener listen) {
    DialogConfirmControl* d = placeWithText(world, kConfirm, title, text);
    if (!d) return;
    d->readyListener = std::move(listen);
    // An absent name is handed on as it is; what that means for the button is up to the control.
    d->setBtn1Name(btn1Name);
    d->setBtn2Name(btn2Name);
    d->setVisiableButtonClose(isShowClose);
}

// Does the same as the shorter show, on the kConfirmBig template.
void DialogConfirm::showBig(engine::World& world, const std::string& title, const std::string& text,
                            bool isShowClose, Listener listen) {
    DialogConfirmControl* d = placeWithText(world, kConfirmBig, title, text);
    if (!d) return;
    d->readyListener = std::move(listen);
    d->setVisiableButtonClose(isShowClose);
}

// Shares the kConfirm template with show but answers through callbackYes, and clears callbackNo so
// that no other action is tied to a refusal.
void DialogConfirm::showDialogConfirm(engine::World& world, const std::string& title,
                                      const std::string& text, bool isShowClose, bool isAnimation,
                                      Action yes) {
    DialogConfirmControl* d = placeWithText(world, kConfirm, title, text);
    if (!d) return;
    d->callbackYes = std::move(yes);
    d->callbackNo = nullptr;
    d->activeAnimation = isAnimation;
    d->setVisiableButtonClose(isShowClose);
}

void DialogConfirm::showUnlock(engine::World& world, const std::string& title,
                               const std::string& text, const std::optional<std::string>& textBtn,
                               std::shared_ptr<engine::Sprite> img, Action yes) {
    DialogConfirmControl* d = placeWithText(world, kUnlock, title, text);
    if (!d) return;
    d->callbackYes = std::move(yes);
    d->callbackNo = nullptr;
    // Only the first button gets a name and an image here. The sprite pointer is moved on, so this
    // function keeps no share in it.
    d->setBtn1Name(textBtn);
    d->setBtn1Image(std::move(img));
}

// Ignores the result of place, as there is nothing to set: what the popup says and does comes from
// its template.
void DialogConfirm::showRewand_Power(engine::World& world) {
    place(world, kRewardPower);
}

void DialogConfirm::showRewand_Arrow(engine::World& world) {
    place(world, kRewardArrow);
}

}  // namespace game
