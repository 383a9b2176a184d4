#include <gtest/gtest.h>

#include "engine/audio/audio_system.hpp"
#include "engine/core/debug_log.hpp"
#include "engine/engine.hpp"
#include "engine/render/camera.hpp"
#include "game/audio/audio_manager.hpp"
#include "game/audio/game_manager.hpp"
#include "game/audio/music_script.hpp"
#include "game/core/game_data.hpp"
#include "game/core/game_state.hpp"

using namespace engine;

namespace {

// The first scene of a run, headless, as the app starts it: it reaches the main menu with the
// music object kept and "bgmusic" asked to play on it. A first run goes on into level 1 at once.
TEST(Boot, FirstSceneReachesTheMainMenuWithMusicAndAFirstRunGoesOnIntoLevel1) {
    EngineConfig config;
    config.width = 1024;
    config.height = 768;
    Engine e(config);
    e.world().log().startCapture();
    ASSERT_TRUE(e.scenes().loadNow("boot"));
    EXPECT_EQ(e.scenes().lastLoadErrors(), 0);
    e.frame();
    EXPECT_FLOAT_EQ(Camera::main(e.world())->orthographicSize, 2.3f);
    bool menu = false;
    for (int i = 0; i < 60; ++i) {
        e.frame();
        menu = menu || e.scenes().activeSceneName() == "MainMenu";
    }
    EXPECT_TRUE(menu) << "the boot scene loads the main menu";
    EXPECT_EQ(e.scenes().activeSceneName(), "level1");
    GameObject* music = e.find("music");
    ASSERT_NE(music, nullptr);
    bool bgmusic = false;
    for (const PlayRecord& r : e.system<AudioSystem>()->log())
        if (r.clip == "bgmusic" && r.object.get() == music && r.loop) bgmusic = true;
    EXPECT_TRUE(bgmusic);
    EXPECT_EQ(game::GameManager::getInstance(e.world()).musicName, "bgmusic");
    e.world().log().stopCapture();
}

}  // namespace
