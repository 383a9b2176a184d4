/*
 * Drives the main menu from the stored progress and mute flags. On start it loads levelPassed from
 * the preferences into GameData, which the Play and continue operations then use to choose a
 * scene. A player with no level passed is sent to Level1 at once. The toggles write their state
 * both to GameData and to the preferences, so the next start shows the same setting.
 */
#include "game/menus/panel_main.hpp"

#include <algorithm>

#include "engine/core/debug_log.hpp"
#include "engine/engine.hpp"
#include "engine/scene/component_registry.hpp"
#include "engine/storage/player_prefs.hpp"
#include "game/audio/game_manager.hpp"
#include "game/core/const.hpp"
#include "game/core/game_data.hpp"
#include "game/core/sevice.hpp"
#include "game/core/stored_number.hpp"
#include "game/popups/dialog_rate.hpp"

namespace game {

ENGINE_COMPONENT(PanelMain) {
    type.field("version", &PanelMain::version)
        .field("toggleMusic", &PanelMain::toggleMusic)
        .field("toggleSFX", &PanelMain::toggleSFX)
        .field("maps", &PanelMain::maps)
        .field("wood", &PanelMain::wood)
        .op("onPlaygame", &PanelMain::onPlaygame)
        .op("continueLevel", &PanelMain::continueLevel)
        // The argument names the clicked object.
        .op("OnClick",
            [](PanelMain& self, const nlohmann::json& arg) {
                // The object is looked up by name; OnClick accepts a null result.
                self.OnClick(self.world()->find(engine::operationArgument<std::string>(arg)));
            })
        .op("OnToggle", [](PanelMain& self, const nlohmann::json&) {
            // The toggle comes from the engine's current sender, and the bound argument is
            // ignored.
            self.OnToggle(engine::Toggle::sender(*self.world()));
        });
}

namespace {
// Keeps the level within the game's total: with 100 levels, 120 passed gives 100 and 40 stays 40.
int cappedLevel(engine::World& w, int passed) {
    return std::min(passed, GameData::totalLevel(w));
}
}  // namespace

void PanelMain::start() {
    if (version) version->setText("v" + Sevice::getVetsionName(*world()));
    GameManager::getInstance(*world()).playMusic("bgmusic", false);
    GameData& gd = GameData::getInstance(*world());
    gd.levelPassed =
        StoredNumber::count(world()->log(), world()->prefs().getInt(Const::KEY_LEVEL_PASSED, 0), 0,
                            Const::KEY_LEVEL_PASSED);
    // The toggles show the stored mute flags (on means muted), not what the scene data says.
    if (toggleMusic)
        toggleMusic->setIsOnWithoutNotify(world()->prefs().getInt(Const::KEY_SOUND, 0) != 0);
    if (toggleSFX) toggleSFX->setIsOnWithoutNotify(world()->prefs().getInt(Const::KEY_SFX, 0) != 0);
    // The method goes on after requesting the scene, so cLevel is set to the capped count on the
    // first run too.
    if (gd.levelPassed == 0) {
        if (wood) wood->sendMessage("onCrash");
        world()->scenes().loadScene("Level1");
    }
    gd.cLevel = cappedLevel(*world(), gd.levelPassed);
}

void PanelMain::onPlaygame() {
    // The comparison is strict: with 5 levels passed Play still continues, and from 6 it opens the
    // level menu.
    if (GameData::getInstance(*world()).levelPassed > kMenuAfter) {
        world()->scenes().loadScene("LevelMenu");
        return;
    }
    continueLevel();
}

void PanelMain::continueLevel() {
    GameData& gd = GameData::getInstance(*world());
    gd.cLevel = cappedLevel(*world(), gd.levelPassed);
    std::string target = "LevelMenu";
    // After a return to the menu this scene's copy of the catalogue has removed itself: the
    // run's catalogue is the one that survives.
    const MapManager* catalogue =
        MapManager::instance(*world()) ? MapManager::instance(*world()).get() : maps.get();
    // Only the first map's upper bound is tested. If level_To is 20, a cLevel of 7 gives "level8",
    // while 20 keeps the "LevelMenu" default.
    if (!catalogue || catalogue->Maps.empty())
        world()->log().warning("the main menu has no map catalogue: continue opens the level menu");
    else if (gd.cLevel < catalogue->Maps.front().level_To)
        target = "level" + std::to_string(gd.cLevel + 1);
    // The target is stored as a preference, and the scene requested here is LoadingScene. Store it
    // before that request.
    world()->prefs().setString(Const::KEY_SCENE_NEXT, target);
    world()->scenes().loadScene("LoadingScene");
    GameManager::getInstance(*world()).playSfx("click");
}

void PanelMain::OnClick(engine::GameObject* g) {
    // Clicks from objects with another name are ignored, so renaming the button in the scene
    // disconnects it.
    if (!g || g->name() != "btnReview") return;
    GameManager::getInstance(*world()).playSfx("click");
    DialogRate::ShowDialogRating(*world(), nullptr);
}

void PanelMain::OnToggle(engine::Toggle* toggle) {
    if (!toggle) return;
    GameData& gd = GameData::getInstance(*world());
    GameManager& gm = GameManager::getInstance(*world());
    const std::string& name = toggle->gameObject()->name();
    // The toggles are told apart by object name, which must match the scene exactly.
    if (name == "ToggleMusic") {
        gm.playSfx("click");
        // Despite its name, isSoundOn holds 1 when the toggle is on, which means muted; isSfxOn
        // below follows the same convention.
        gd.isSoundOn = toggle->isOn() ? 1 : 0;
        if (toggle->isOn())
            gm.stopBGMusic();
        else
            gm.playMusic("bgmusic", false);
        world()->prefs().setInt(Const::KEY_SOUND, gd.isSoundOn);
    } else if (name == "ToggleSfx") {
        gm.playSfx("click");
        gd.isSfxOn = toggle->isOn() ? 1 : 0;
        if (toggle->isOn()) gm.stopAllSFX();
        world()->prefs().setInt(Const::KEY_SFX, gd.isSfxOn);
    }
}

}  // namespace game
