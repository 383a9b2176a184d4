/*
 * Runs a timed sequence as a coroutine: show the stored scene name, wait, call onCrash() on one
 * randomly drawn decoration, wait again, then load that scene asynchronously. start() reads the
 * name from the player prefs before it starts load(), so the caption and the load use the same
 * scene. The waits put at least 1.5 seconds before loading begins.
 */
#include "game/menus/loading_scene.hpp"

#include "engine/core/debug_log.hpp"
#include "engine/engine.hpp"
#include "engine/platform/random.hpp"
#include "engine/scene/component_registry.hpp"
#include "engine/storage/player_prefs.hpp"
#include "game/core/const.hpp"

namespace game {

void LoadingScene::start() {
    sceneNext = world()->prefs().getString(Const::KEY_SCENE_NEXT, Const::DEFAULT_SCENE_NEXT);
    startCoroutine(load(sceneNext));
}

GlassItem* LoadingScene::itemFor(int draw) const {
    switch (draw) {
        case 0:
            return item1.get();
        case 1:
            return item2.get();
        case 2:
            return item3.get();
        case 3:
            return item4.get();
        default:
            // Takes 4 and any draw outside 0 to 3; the slot may still be unset, which load()
            // checks before calling onCrash().
            return item5.get();
    }
}

engine::Routine LoadingScene::load(std::string sceneName) {
    if (loadingTxt) loadingTxt->setText(sceneNext + " Loading");
    co_await engine::waitSeconds(kFirstWait);
    if (GlassItem* item = itemFor(world()->service<engine::Random>().range(0, 5))) item->onCrash();
    co_await engine::waitSeconds(kSecondWait);
    auto op = world()->scenes().loadSceneAsync(sceneName);
    co_await op;
    // A name that is no scene was reported by the scene manager; the screen stays.
}

ENGINE_COMPONENT(LoadingScene) {
    type.field("item1", &LoadingScene::item1)
        .field("item2", &LoadingScene::item2)
        .field("item3", &LoadingScene::item3)
        .field("item4", &LoadingScene::item4)
        .field("item5", &LoadingScene::item5)
        .field("loadingTxt", &LoadingScene::loadingTxt)
        .field("sceneNext", &LoadingScene::sceneNext);
}

}  // namespace game
