/*
 * Fades the object's own image between clear and black. fadeOut and fadeIn each fetch the image,
 * set the starting colour and give fadeTo a target alpha plus the member to run at the end. That
 * last step hides the object or loads the scene kept in cScene.
 */
#include "game/menus/panel_fade.hpp"

#include <memory>

#include "engine/core/debug_log.hpp"
#include "engine/engine.hpp"
#include "engine/scene/component_registry.hpp"
#include "engine/time/time.hpp"
#include "engine/tween/tween_manager.hpp"
#include "engine/tween/value_tween.hpp"

namespace game {

bool PanelFade::takeImage() {
    image = getComponent<engine::Image>();
    if (!image) world()->log().log("PanelFade: " + gameObject()->name() + " has no image");
    return static_cast<bool>(image);
}

// The callbacks hold refs and test them on each call, so a tween still running after the image or
// this component has gone does nothing.
void PanelFade::fadeTo(float alpha, void (PanelFade::*done)()) {
    engine::Ref<engine::Image> img = image;
    engine::Ref<PanelFade> self(this);
    auto tween = std::make_shared<engine::ValueTween<float>>(
        gameObject(), image.get(), [img] { return img ? img->color.a : 0.0f; },
        [img](const float& a) {
            if (img) img->color.a = a;
        },
        alpha, kFadeSeconds);
    // Unscaled time lets the fade advance even while the time scale is 0.
    tween->setUnscaled(true);
    tween->onComplete([self, done] {
        if (PanelFade* f = self.get()) (f->*done)();
    });
    if (auto* m = world()->system<engine::TweenManager>()) m->add(tween);
}

void PanelFade::fadeOut() {
    if (!takeImage()) return;
    // The tween reads its starting alpha from the image, so the colour is set before fadeTo.
    image->setColor(engine::Color{0, 0, 0, 1});
    fadeTo(0, &PanelFade::fadeOutDone);
}

void PanelFade::fadeOutDone() {
    gameObject()->setActive(false);
    world()->time().setTimeScale(1);
}

void PanelFade::fadeIn(std::string Cname) {
    if (!takeImage()) return;
    // Kept in a field because the completion member takes no arguments.
    cScene = std::move(Cname);
    image->setColor(engine::Color{0, 0, 0, 0});
    fadeTo(1, &PanelFade::fadeInDone);
}

void PanelFade::fadeInDone() {
    // Without a scene the screen stays black.
    if (cScene.empty()) return;
    world()->time().setTimeScale(1);
    world()->scenes().loadScene(cScene);
}

void PanelFade::OnUpdateTween(float value) {
    if (!image) image = getComponent<engine::Image>();
    if (image) image->setColor(engine::Color{0, 0, 0, value});
}

ENGINE_COMPONENT(PanelFade) {
    type.field("image", &PanelFade::image)
        .field("cScene", &PanelFade::cScene)
        .op("fadeOut", &PanelFade::fadeOut)
        .op("fadeIn", &PanelFade::fadeIn)
        .op("OnUpdateTween", &PanelFade::OnUpdateTween);
}

}  // namespace game
