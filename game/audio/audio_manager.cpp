/*
 * Registers one AudioManager per world and plays clips through its two sources. createIfNeeded
 * returns the registered player or clones the template, and relies on the clone's onEnable to fill
 * the shared slot in GameState. onDestroy empties that slot again, so a later call can make a new
 * player.
 */
#include "game/audio/audio_manager.hpp"

#include "engine/core/debug_log.hpp"
#include "engine/engine.hpp"
#include "engine/scene/component_registry.hpp"
#include "engine/scene/game_object.hpp"

namespace game {

ENGINE_COMPONENT(AudioManager) {
    type.field("soundSource", &AudioManager::soundSource)
        .field("musicSource", &AudioManager::musicSource);
}

void AudioManager::awake() {
    // Without references in the data, the object's own first and second sources serve.
    auto own = gameObject()->getComponents<engine::AudioSource>();
    if (!soundSource && !own.empty()) soundSource = own[0];
    // An object with a single source uses it for sounds, and musicSource stays empty.
    if (!musicSource && own.size() > 1) musicSource = own[1];
}

void AudioManager::onEnable() {
    instance(*world()) = this;
}

void AudioManager::onDestroy() {
    stopAllCoroutines();
    // A newer player may have taken the slot in its own onEnable; clearing it without this test
    // would unregister that one.
    if (instance(*world()).get() == this) instance(*world()).reset();
}

void AudioManager::PlaySound(const std::shared_ptr<engine::AudioClip>& audioClip) {
    if (soundSource && audioClip) soundSource->playOneShot(audioClip);
}

void AudioManager::SetVolume(float sound, float music) {
    if (soundSource) soundSource->setVolume(sound);
    if (musicSource) musicSource->setVolume(music);
}

AudioManager* AudioManager::createIfNeeded(engine::World& world) {
    if (AudioManager* a = instance(world).get()) return a;
    engine::World& e = world;
    engine::GameObject* tpl = e.templates().load("AudioManager");
    if (!tpl) {
        world.log().warning("no template \"AudioManager\": one-shot sounds stay silent");
        return nullptr;
    }
    e.instantiate(tpl, engine::Vec3{0, 0, 0}, engine::Vec3{0, 0, 0});
    // Read from the slot and not from the clone, so the result is null if nothing registered.
    return instance(world).get();
}

}  // namespace game
