/*
 * Lets a star be taken once: the pickup event goes out first, then the effect and a random sound,
 * and the object is destroyed shortly after.
 */
#include "game/objects/star_item.hpp"

#include "engine/engine.hpp"
#include "engine/platform/random.hpp"
#include "engine/scene/component_registry.hpp"
#include "game/audio/audio_manager.hpp"
#include "game/core/event_manager.hpp"
#include "game/core/event_name.hpp"

namespace game {

void StarItem::onTriggerEnter2D(engine::Collider2D& other) {
    if (other.isTrigger() || isTrigger) return;
    // Set before the event, so that neither a listener nor a second collider arriving during the
    // removal delay can take the star again.
    isTrigger = true;
    engine::Ref<StarItem> self(this);
    EventManager::TriggerEvent(*world(), EventName::StarTrigger, gameObject());
    // A listener may have destroyed the star, so the handle is tested before members are used.
    if (!self) return;
    engine::World& e = *world();
    if (effect) e.instantiate(effect.get(), transform().position(), {0, 0, 0});
    if (!audioList.empty()) {
        AudioManager* player = AudioManager::createIfNeeded(*world());
        auto& clip = audioList[world()->service<engine::Random>().range(
            0, static_cast<int>(audioList.size()))];
        if (player && clip) player->PlaySound(clip);
    }
    e.destroy(gameObject(), kRemoveDelay);
}

ENGINE_COMPONENT(StarItem) {
    type.field("isTrigger", &StarItem::isTrigger)
        .field("effect", &StarItem::effect)
        .field("audioList", &StarItem::audioList);
}

}  // namespace game
