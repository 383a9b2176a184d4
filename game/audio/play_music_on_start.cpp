/*
 * Passes the scene's chosen track and force flag to the game manager once, when the component
 * starts.
 */
#include "game/audio/play_music_on_start.hpp"

#include "engine/scene/component_registry.hpp"
#include "game/audio/game_manager.hpp"

namespace game {

ENGINE_COMPONENT(PlayMusicOnStart) {
    type.field("music", &PlayMusicOnStart::music).field("force", &PlayMusicOnStart::force);
}

void PlayMusicOnStart::start() {
    GameManager::getInstance(*world()).playMusic(music, force);
}

}  // namespace game
