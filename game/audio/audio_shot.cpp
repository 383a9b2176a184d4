/*
 * Plays a random clip from audioList when the object is touched. Contacts go through PlayShot and
 * the GameManager, which obeys the effects mute flag, while ForcePlayShot goes to the AudioManager
 * and skips both the flag and the guards. start opens the guard isActive after one second.
 */
#include "game/audio/audio_shot.hpp"

#include "engine/platform/random.hpp"
#include "engine/scene/component_registry.hpp"
#include "engine/scene/world.hpp"
#include "game/audio/audio_manager.hpp"
#include "game/audio/game_manager.hpp"

namespace game {

ENGINE_COMPONENT(AudioShot) {
    type.field("audioList", &AudioShot::audioList)
        .op("ForcePlayShot", &AudioShot::ForcePlayShot)
        .op("PlayShot",
            [](AudioShot& a, const nlohmann::json&) { a.startCoroutine(a.PlayShot()); });
}

void AudioShot::start() {
    startCoroutine(activate());
}

engine::Routine AudioShot::activate() {
    co_await engine::waitSeconds(1);
    isActive = true;
}

std::shared_ptr<engine::AudioClip> AudioShot::pick() const {
    if (audioList.empty()) return nullptr;
    // The upper bound is taken as excluded: three clips give index 0, 1 or 2.
    int i = world()->service<engine::Random>().range(0, static_cast<int>(audioList.size()));
    return audioList[static_cast<size_t>(i)];
}

engine::Routine AudioShot::PlayShot() {
    // The guards are repeated here because the "PlayShot" op starts this routine without the
    // checks the contact handlers make.
    if (!isActive || isPlaying || audioList.empty()) co_return;
    GameManager::getInstance(*world()).playSfx(pick());
    // Set before the wait, so contacts in the next second are refused, whatever the clip's length
    // and even if the sound was muted.
    isPlaying = true;
    co_await engine::waitSeconds(1);
    isPlaying = false;
}

void AudioShot::ForcePlayShot() {
    if (audioList.empty()) return;
    if (AudioManager* player = AudioManager::createIfNeeded(*world())) player->PlaySound(pick());
}

// Hits come many a second; a routine is started only for one that plays.
void AudioShot::onCollisionEnter2D(const engine::Collision2D&) {
    if (isActive && !isPlaying && !audioList.empty()) startCoroutine(PlayShot());
}

void AudioShot::onTriggerEnter2D(engine::Collider2D&) {
    if (isActive && !isPlaying && !audioList.empty()) startCoroutine(PlayShot());
}

}  // namespace game
