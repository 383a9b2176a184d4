/*
 * Runs a toast's life as one coroutine: play the show clip, fill in the text, wait, then play the
 * hide clip and destroy the object. onClose() takes the same exit early and sets isClosed, which
 * the coroutine checks after its wait so that it does not start the exit again.
 */
#include "game/popups/toast_control.hpp"

#include "engine/anim/animation.hpp"
#include "engine/engine.hpp"
#include "engine/scene/component_registry.hpp"
#include "engine/ui/text.hpp"

namespace game {

ENGINE_COMPONENT(ToastControl) {
    type.field("isClosed", &ToastControl::isClosed)
        .field("textStr", &ToastControl::textStr)
        .field("time", &ToastControl::time)
        .field("anim_Show", &ToastControl::anim_Show)
        .field("anim_Hide", &ToastControl::anim_Hide)
        .op("onClose", &ToastControl::onClose)
        .op("setText", &ToastControl::setText)
        .op("setTime", &ToastControl::setTime);
}

void ToastControl::start() {
    startCoroutine(showing());
}

engine::Routine ToastControl::showing() {
    isClosed = false;
    playClip(anim_Show);
    // Looks just two levels down, for "Text" directly under "BG" directly under the root. An empty
    // textStr shows kNothing.
    for (engine::Transform* bg : transform().children()) {
        if (bg->gameObject()->name() != "BG") continue;
        for (engine::Transform* t : bg->children()) {
            if (t->gameObject()->name() != "Text") continue;
            if (auto* label = t->gameObject()->getComponent<engine::Text>())
                label->text = textStr.empty() ? kNothing : textStr;
        }
    }
    // By now the text and the duration have been read, so later setText() or setTime() calls do
    // not change this toast.
    co_await engine::waitSeconds(time);
    if (!isClosed) {
        playClip(anim_Hide);
        world()->destroy(gameObject(), 1.0f);
    }
}

void ToastControl::onClose() {
    isClosed = true;
    playClip(anim_Hide);
    world()->destroy(gameObject(), 1.0f);
}

void ToastControl::playClip(const std::string& name) {
    if (auto* anim = getComponent<engine::Animation>()) anim->play(name);
}

}  // namespace game
