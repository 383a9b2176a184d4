/*
 * Turns requests by name or by clip into sources on the "music" object, where musicScript does the
 * playing. The mute flags come from GameData, which init fills from the stored preferences, so
 * init has to run before the first request; getInstance sees to that. Background music is tracked
 * by bgMusic and musicName, named effects by currentSFX and sfxdic. Playing can yield null, so
 * callers must check the source they get.
 */
#include "game/audio/game_manager.hpp"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/engine.hpp"
#include "engine/storage/player_prefs.hpp"
#include "game/audio/music_script.hpp"
#include "game/core/const.hpp"
#include "game/core/game_data.hpp"
#include "game/core/localization.hpp"
#include "game/core/stored_number.hpp"

namespace game {
namespace {
std::vector<engine::AudioSource*> sourcesOf(engine::GameObject* go) {
    return go->getComponentsInChildren<engine::AudioSource>(false);
}
}  // namespace

GameManager& GameManager::getInstance(engine::World& world) {
    auto& instance = GameState::of(world).value<std::unique_ptr<GameManager>>();
    // The pointer is stored before init runs, so a call to getInstance from within init finds this
    // object and does not build a second one.
    if (!instance) {
        instance = std::make_unique<GameManager>(world);
        instance->init();
    }
    return *instance;
}

std::shared_ptr<engine::AudioClip> GameManager::clipNamed(const std::string& name) const {
    return engine::AudioClip::load(*world_, "sound\\" + name);
}

void GameManager::init() {
    Localization* loc = Localization::Instance(*world_);
    GameData& data = GameData::getInstance(*world_);
    data.GetSystemLaguage();
    if (loc) loc->SetLanguage(0);
    music = world_->find("music");
    engine::PlayerPrefs& prefs = world_->prefs();

    // Summed wide and clamped: stored values are outside data and may be anything.
    std::int64_t sum = 0;
    // Scores are read with numbers from 1, the stars below with numbers from 0: three levels mean
    // 1, 2, 3 here and 0, 1, 2 there.
    for (int n = 1; n <= GameData::totalLevel(*world_); ++n)
        sum += StoredNumber::count(world_->log(), prefs.getInt(Const::levelScoreKey(n), 0), 0,
                                   Const::levelScoreKey(n));
    data.levelPassed = StoredNumber::count(world_->log(), prefs.getInt(Const::KEY_LEVEL_PASSED, 0),
                                           0, Const::KEY_LEVEL_PASSED);
    // Two scores of 2000000000 add up to 4000000000, which is stored as 2147483647 and does not
    // wrap to a negative number.
    data.bestScore = static_cast<int>(std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(),
                                                               std::numeric_limits<int>::max()));
    // Zero means audible in both flags, despite their names: playMusic and playSfx refuse when the
    // value is not 0. With nothing stored, both are therefore on.
    data.isSoundOn = prefs.getInt(Const::KEY_SOUND, 0);
    data.isSfxOn = prefs.getInt(Const::KEY_SFX, 0);
    // Emptied first, since init may run again and would otherwise append a second set of stars.
    data.lvStar.clear();
    for (int i = 0; i < GameData::totalLevel(*world_); ++i)
        data.lvStar.push_back(StoredNumber::levelStars(
            world_->log(), prefs.getInt(Const::levelStarKey(i), 0), Const::levelStarKey(i)));
}

engine::AudioSource* GameManager::play(const std::shared_ptr<engine::AudioClip>& clip,
                                       bool isloop) {
    // Null comes back when "music" is missing, when it has no musicScript, or when that script
    // refuses the clip.
    auto* host = music ? music->getComponent<musicScript>() : nullptr;
    return host ? host->PlayAudioClip(clip, isloop) : nullptr;
}

void GameManager::playMusic(const std::string& str, bool isforce) {
    // Asking for the track already recorded does nothing unless forced, so it is not restarted.
    if ((!isforce && bgMusic && musicName == str) || !music) return;
    auto clip = clipNamed(str);
    if (GameData::getInstance(*world_).isSoundOn != 0) return;
    if (bgMusic) bgMusic->stop();
    engine::AudioSource* src = play(clip, true);
    // A test for the prefix: "bgMenu" is recorded as background music, "menubg" loops as well but
    // is not recorded.
    if (str.rfind("bg", 0) == 0) {
        bgMusic = src;
        musicName = str;
    }
}

engine::AudioSource* GameManager::playSfx(const std::string& str) {
    if (!music) return nullptr;
    auto clip = clipNamed(str);
    if (GameData::getInstance(*world_).isSfxOn != 0) return nullptr;
    engine::AudioSource* src = play(clip, false);
    if (!src) return nullptr;
    auto it = sfxdic.find(str);
    if (it != sfxdic.end() && it->second == 1) return src;
    currentSFX.emplace_back(src);
    sfxdic[str] = 1;
    if (str == "walk") cWalk = src;
    return src;
}

void GameManager::playSfx(const std::shared_ptr<engine::AudioClip>& clip) {
    // Clips played this way leave no entry in currentSFX or sfxdic, so stopAllSFX and isPlayingSfx
    // know nothing of them.
    if (music && GameData::getInstance(*world_).isSfxOn == 0) play(clip, false);
}

void GameManager::stopBGMusic() {
    if (!bgMusic) return;
    bgMusic->stop();
    // Without this, playMusic would take the stopped track for the current one and skip it, as
    // bgMusic stays set.
    musicName.clear();
}

void GameManager::stopAllSFX() {
    // A reference may be empty by now, because musicScript::recycle destroys old sources.
    for (auto& src : currentSFX)
        if (src) src->stop();
    currentSFX.clear();
    sfxdic.clear();
}

void GameManager::stopMusic(const std::string& name) {
    if (!music) return;
    for (engine::AudioSource* src : sourcesOf(music.get())) {
        if (name.empty()) {
            src->stop();
            return;
        }
        if (!src->clip || src->clip->name() != name) continue;
        src->stop();
        auto it = sfxdic.find(name);
        if (it != sfxdic.end()) it->second = 0;
        if (name == "walk" && cWalk) {
            cWalk->stop();
            cWalk.reset();
        }
        return;
    }
}

// Answers from the marks and not from the sources: a name counts from its playSfx until stopMusic
// or stopAllSFX resets it, even if the clip has ended by itself.
bool GameManager::isPlayingSfx(const std::string& str) const {
    auto it = sfxdic.find(str);
    return it != sfxdic.end() && it->second == 1;
}

}  // namespace game
