#include "game/popups/dialog_confirm.hpp"

#include "engine/core/debug_log.hpp"
#include "engine/scene/world.hpp"
#include "game/core/game_state.hpp"
#include "game/popups/dialog_confirm_control.hpp"

namespace game {

DialogConfirmControl* DialogConfirm::place(const std::string& path) {
    engine::World* w = GameState::get().world;
    if (!w) return nullptr;
    engine::World& e = *w;
    engine::GameObject* original = e.templates().load(path);
    if (!original) {
        engine::DebugLog::error("popup template \"" + path + "\" is missing");
        return nullptr;
    }
    engine::GameObject* canvas = e.find("UICanvas");
    if (!canvas) {
        engine::DebugLog::error("no scene object \"UICanvas\" to show \"" + path + "\" on");
        return nullptr;
    }
    engine::GameObject* popup = e.instantiate(original, &canvas->transform());
    if (!popup) return nullptr;
    auto* control = popup->getComponent<DialogConfirmControl>();
    if (!control)
        engine::DebugLog::error("popup template \"" + path + "\" has no DialogConfirmControl");
    return control;
}

DialogConfirmControl* DialogConfirm::placeWithText(const std::string& path,
                                                   const std::string& title,
                                                   const std::string& text) {
    DialogConfirmControl* d = place(path);
    if (d) {
        d->setTitle(title);
        d->setText(text);
    }
    return d;
}

void DialogConfirm::showAlert(const std::string& title, const std::string& text, Action yes) {
    DialogConfirmControl* d = placeWithText(kAlert, title, text);
    if (!d) return;
    d->callbackYes = std::move(yes);
    d->callbackNo = nullptr;
}

void DialogConfirm::show(const std::string& title, const std::string& text, bool isShowClose,
                         Listener listen) {
    DialogConfirmControl* d = placeWithText(kConfirm, title, text);
    if (!d) return;
    d->readyListener = std::move(listen);
    d->setVisiableButtonClose(isShowClose);
}

void DialogConfirm::show(const std::string& title, const std::string& text,
                         const std::optional<std::string>& btn1Name,
                         const std::optional<std::string>& btn2Name, bool isShowClose,
                         Listener listen) {
    DialogConfirmControl* d = placeWithText(kConfirm, title, text);
    if (!d) return;
    d->readyListener = std::move(listen);
    d->setBtn1Name(btn1Name);
    d->setBtn2Name(btn2Name);
    d->setVisiableButtonClose(isShowClose);
}

void DialogConfirm::showBig(const std::string& title, const std::string& text, bool isShowClose,
                            Listener listen) {
    DialogConfirmControl* d = placeWithText(kConfirmBig, title, text);
    if (!d) return;
    d->readyListener = std::move(listen);
    d->setVisiableButtonClose(isShowClose);
}

void DialogConfirm::showDialogConfirm(const std::string& title, const std::string& text,
                                      bool isShowClose, bool isAnimation, Action yes) {
    DialogConfirmControl* d = placeWithText(kConfirm, title, text);
    if (!d) return;
    d->callbackYes = std::move(yes);
    d->callbackNo = nullptr;
    d->activeAnimation = isAnimation;
    d->setVisiableButtonClose(isShowClose);
}

void DialogConfirm::showUnlock(const std::string& title, const std::string& text,
                               const std::optional<std::string>& textBtn,
                               std::shared_ptr<engine::Sprite> img, Action yes) {
    DialogConfirmControl* d = placeWithText(kUnlock, title, text);
    if (!d) return;
    d->callbackYes = std::move(yes);
    d->callbackNo = nullptr;
    d->setBtn1Name(textBtn);
    d->setBtn1Image(std::move(img));
}

void DialogConfirm::showRewand_Power() {
    place(kRewardPower);
}

void DialogConfirm::showRewand_Arrow() {
    place(kRewardArrow);
}

}  // namespace game
