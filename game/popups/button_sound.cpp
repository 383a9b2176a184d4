/*
 * Registers a click listener on the button at start and plays a random clip for each click. The
 * audio source is added on the first click that finds a clip to choose from, then reused.
 */
#include "game/popups/button_sound.hpp"

#include "engine/platform/random.hpp"
#include "engine/scene/component_registry.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/button.hpp"

namespace game {

ENGINE_COMPONENT(ButtonSound) {
    type.field("audioList", &ButtonSound::audioList);
}

void ButtonSound::start() {
    auto* button = getComponent<engine::Button>();
    if (!button) return;
    engine::Ref<ButtonSound> self = this;
    // Captures a handle, not a bare pointer, so a click after this component is gone does nothing.
    button->addListener([self] {
        if (self) self->onClick();
    });
}

void ButtonSound::onClick() {
    if (audioList.empty()) return;
    if (!audioSource) {
        auto* source = gameObject()->addComponent<engine::AudioSource>();
        source->loop = false;
        source->playOnAwake = false;
        audioSource = source;
    }
    audioSource->clip =
        audioList[world()->service<engine::Random>().range(0, static_cast<int>(audioList.size()))];
    audioSource->play();
}

}  // namespace game
