#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/ref.hpp"
#include "game/core/game_state.hpp"

namespace game {

// Music and sound effects by name ("click" is the clip "sound\click") under the player's two
// mute flags, all played through the boot object "music". Made on first use, kept for the run.
class GameManager {
  public:
    // The world's one, made on first use.
    static GameManager& getInstance(engine::World& world);
    explicit GameManager(engine::World& world) : world_(&world) {}

    engine::Ref<engine::GameObject> music;
    std::vector<engine::Ref<engine::AudioSource>> currentSFX;
    std::map<std::string, int> sfxdic;
    engine::Ref<engine::AudioSource> cWalk;
    engine::Ref<engine::AudioSource> bgMusic;
    std::string musicName;
    bool noToggleSound = false;

    // Finds "music" again and reloads the stored progress and mute flags into GameData.
    void init();
    void playMusic(const std::string& str, bool isforce);
    engine::AudioSource* playSfx(const std::string& str);
    void playSfx(const std::shared_ptr<engine::AudioClip>& clip);
    void stopBGMusic();
    void stopAllSFX();
    void stopMusic(const std::string& musicName);
    bool isPlayingSfx(const std::string& str) const;
    void toggleSound() {}
    void setToggleState() { noToggleSound = true; }

  private:
    engine::AudioSource* play(const std::shared_ptr<engine::AudioClip>& clip, bool isloop);
    engine::World* world() const { return world_; }
    std::shared_ptr<engine::AudioClip> clipNamed(const std::string& name) const;
    engine::World* world_;
};

}  // namespace game
