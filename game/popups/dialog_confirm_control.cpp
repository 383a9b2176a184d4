/*
 * Carries a confirm popup from its first frame to its removal. It raises a flag shared across the
 * world while it shows, and turns the yes and no operations and the Back key into an answer. An
 * answer runs the stored action, then the listener, then hide(), which destroys or deactivates the
 * object depending on destroyOnDimiss. Destruction hands the flag to ModalFlagSystem, which lowers
 * it.
 */
#include "game/popups/dialog_confirm_control.hpp"

#include "engine/anim/animation.hpp"
#include "engine/engine.hpp"
#include "engine/input/input.hpp"
#include "engine/scene/component_registry.hpp"
#include "game/popups/common_lib_toastand_dialog.hpp"
#include "game/popups/modal_flag_system.hpp"

namespace game {

ENGINE_COMPONENT(DialogConfirmControl) {
    type.field("title", &DialogConfirmControl::title)
        .field("mess", &DialogConfirmControl::mess)
        .field("btn1Text", &DialogConfirmControl::btn1Text)
        .field("btn1img", &DialogConfirmControl::btn1img)
        .field("btn2Text", &DialogConfirmControl::btn2Text)
        .field("close", &DialogConfirmControl::close)
        .field("destroyOnDimiss", &DialogConfirmControl::destroyOnDimiss)
        .field("activeAnimation", &DialogConfirmControl::activeAnimation)
        .field("anim_Show", &DialogConfirmControl::anim_Show)
        .field("anim_Hide", &DialogConfirmControl::anim_Hide)
        .op("onConfirmPostYes", &DialogConfirmControl::onConfirmPostYes)
        .op("onConfirmPostNo", &DialogConfirmControl::onConfirmPostNo)
        .op("Show", &DialogConfirmControl::Show)
        .op("setVisiableButtonClose", &DialogConfirmControl::setVisiableButtonClose)
        .op("SetActiveAnimation", &DialogConfirmControl::SetActiveAnimation);
}

// ExitApp and KeyBack test this flag before they act on Back, so a press meant for the popup
// neither opens the exit question nor changes the scene.
void DialogConfirmControl::start() {
    CommonLib_ToastandDialog::isShowingDialogConfirm(*world()) = true;
    if (activeAnimation) playClip(anim_Show);
}

// Back counts as a no, even when setVisiableButtonClose(false) has hidden the close button.
void DialogConfirmControl::update() {
    if (world()->system<engine::Input>()->backPressed()) onConfirmPostNo();
}

// Releases the actions together with whatever they captured. The listener is kept, so a popup that
// is shown again needs a new setAction() but not a new setListener().
void DialogConfirmControl::onDisable() {
    callbackYes = nullptr;
    callbackNo = nullptr;
}

void DialogConfirmControl::onDestroy() {
    ModalFlagSystem::clearAtEndOfFrame(*world());
}

void DialogConfirmControl::Show() {
    CommonLib_ToastandDialog::isShowingDialogConfirm(*world()) = true;
    if (!isAlive()) return;
    gameObject()->setActive(true);
    if (activeAnimation) playClip(anim_Show);
}

void DialogConfirmControl::onConfirmPostYes() {
    // Copies: the action may close this popup, which drops the actions.
    if (Action yes = callbackYes) yes();
    // The local copy keeps the listener alive during the call, even if the call makes the popup
    // let go of it.
    if (auto listener = readyListener) listener->onOk();
    hide();
}

void DialogConfirmControl::onConfirmPostNo() {
    if (Action no = callbackNo) no();
    if (auto listener = readyListener) listener->OnNo();
    hide();
}

void DialogConfirmControl::hide() {
    // The action or the listener has just run and may have destroyed the popup already.
    if (!isAlive() || !gameObject()->isAlive()) return;
    engine::World& e = *world();
    if (activeAnimation) {
        playClip(anim_Hide);
        // The half second leaves the hide clip time to play. The object stays alive until then.
        if (destroyOnDimiss)
            e.destroy(gameObject(), 0.5f);
        else if (gameObject()->activeInHierarchy())
            startCoroutine(deactivateLater());
    } else if (destroyOnDimiss) {
        e.destroy(gameObject());
    } else {
        gameObject()->setActive(false);
    }
}

engine::Routine DialogConfirmControl::deactivateLater() {
    co_await engine::waitSeconds(0.5);
    gameObject()->setActive(false);
}

void DialogConfirmControl::playClip(const std::string& name) {
    if (auto* anim = getComponent<engine::Animation>()) anim->play(name);
}

void DialogConfirmControl::setTitle(const std::string& text) {
    if (auto* t = title.get()) t->text = text;
}

void DialogConfirmControl::setText(const std::string& text) {
    if (auto* t = mess.get()) t->text = text;
}

// An absent caption keeps the template's text, but a present empty string does replace it, because
// the test is on the optional and not on its contents.
void DialogConfirmControl::setBtn1Name(const std::optional<std::string>& text) {
    if (auto* t = btn1Text.get(); t && text) t->text = *text;
}

void DialogConfirmControl::setBtn2Name(const std::optional<std::string>& text) {
    if (auto* t = btn2Text.get(); t && text) t->text = *text;
}

// A null sprite keeps the template's image.
void DialogConfirmControl::setBtn1Image(std::shared_ptr<engine::Sprite> sprite) {
    if (auto* img = btn1img.get(); img && sprite) img->setSprite(std::move(sprite));
}

void DialogConfirmControl::setVisiableButtonClose(bool isShow) {
    if (auto* c = close.get()) c->gameObject()->setActive(isShow);
}

// Replaces both actions at once. An empty function means that the answer has no action; the
// listener is still told.
void DialogConfirmControl::setAction(Action yes, Action no) {
    callbackYes = std::move(yes);
    callbackNo = std::move(no);
}

void DialogConfirmControl::setListener(std::shared_ptr<DialogConfirmListener> listener) {
    readyListener = std::move(listener);
}

void DialogConfirmControl::SetActiveAnimation(bool isActive) {
    activeAnimation = isActive;
}

}  // namespace game
