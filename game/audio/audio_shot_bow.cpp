/*
 * Answers a "Wooden" collider entering the trigger with a random clip from woddenList, and uses
 * isPlaying to drop further hits until the quiet time is over.
 */
#include "game/audio/audio_shot_bow.hpp"

#include "engine/physics/collider2d.hpp"
#include "engine/platform/random.hpp"
#include "engine/scene/component_registry.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/world.hpp"
#include "game/audio/audio_manager.hpp"

namespace game {

ENGINE_COMPONENT(AudioShotBow) {
    type.field("woddenList", &AudioShotBow::woddenList);
}

void AudioShotBow::onTriggerEnter2D(engine::Collider2D& other) {
    if (other.gameObject() && other.gameObject()->compareTag("Wooden")) startCoroutine(playWood());
}

engine::Routine AudioShotBow::playWood() {
    if (isPlaying || woddenList.empty()) co_return;
    AudioManager* player = AudioManager::createIfNeeded(*world());
    int i = world()->service<engine::Random>().range(0, static_cast<int>(woddenList.size()));
    std::shared_ptr<engine::AudioClip> clip = woddenList[static_cast<size_t>(i)];
    if (player) player->PlaySound(clip);
    isPlaying = true;
    // A clip of 0.4 seconds gives 2 seconds of quiet; an empty list entry gives a wait of zero.
    co_await engine::waitSeconds(5.0 * (clip ? clip->length() : 0.0f));
    isPlaying = false;
}

}  // namespace game
