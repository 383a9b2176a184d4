/*
 * Answers a request for a video by logging that there is none and at once triggering the event
 * named in failEvent, with a null and the text "0" as arguments.
 */
#include "game/popups/rewarded_video_provider.hpp"

#include "engine/core/debug_log.hpp"
#include "engine/scene/component_registry.hpp"
#include "engine/scene/world.hpp"
#include "game/core/event_manager.hpp"

namespace game {

ENGINE_COMPONENT(RewardedVideoProvider) {
    type.field("failEvent", &RewardedVideoProvider::failEvent)
        .op("ShowVideo", &RewardedVideoProvider::ShowVideo);
}

void RewardedVideoProvider::ShowVideo() {
    world()->log().log("no rewarded video on this platform");
    EventManager::TriggerEvent(*world(), failEvent, nullptr, std::string("0"));
}

}  // namespace game
