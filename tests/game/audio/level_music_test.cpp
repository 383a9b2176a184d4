/*
 * Checks what becomes of the menu's music when a level starts, and which clips the game manager
 * tracks. The parameterised test plays "bgmusic", loads the same small level under different scene
 * names and looks at the same source once the level controller has started. The other test stays
 * in the boot scene and shows the tracking rule alone: musicName and bgMusic follow clips whose
 * names start with bg, while other clips play without being recorded there.
 */
#include <gtest/gtest.h>

#include "audio_test_fixture.hpp"
#include "engine/audio/audio_clip.hpp"

namespace game::test {
namespace {

// The menu's music is on when a level of the given scene name starts.
struct SceneMusicCase {
    const char* scene;
    bool musicStops;
    const char* untracked;  // another clip the level starts, or ""
};

class LevelMusicTest : public AudioTest, public ::testing::WithParamInterface<SceneMusicCase> {};

TEST_P(LevelMusicTest, TheLevelsSceneNameDecidesWhatHappensToTheMusic) {
    const SceneMusicCase& c = GetParam();
    boot();
    GameManager& gm = GameManager::getInstance(e.world());
    gm.playMusic("bgmusic", false);
    ASSERT_TRUE(gm.bgMusic && gm.bgMusic->isPlaying());
    engine::AudioSource* music = gm.bgMusic.get();
    // A level may start a clip of its own, as "show2" does with "seebad", and a closed gate would
    // refuse it.
    for (int i = 0; i < 600 && host()->isPlayfx; ++i) e.frame();  // the one-clip gate opens
    // The objects are the same in each case, so a different result can only come from the scene
    // name.
    load(c.scene, R"({"objects":[{"name":"bus","components":[{"type":"EventManager"}]},
        {"name":"UICanvas","components":[{"type":"MainScript","fields":{"menu":{"ref":"UICanvas/panel"}}}],
         "children":[{"name":"panel","components":[{"type":"PanelMenu"}]}]},
        {"name":"balloon","tag":"enemy"}]})");
    e.frame();  // the level controller starts
    // The check that follows is about this source, so it must not have been replaced during the
    // load.
    ASSERT_EQ(gm.bgMusic.get(), music);
    EXPECT_EQ(music->isPlaying(), !c.musicStops);
    if (*c.untracked) {
        EXPECT_EQ(played(c.untracked), 1u);
        EXPECT_EQ(gm.musicName, "bgmusic") << "only names starting with bg are tracked";
    }
}

// Case matters: "level7" stops the music and "Level7" does not. The scene name also becomes the
// test's name, so it must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Scenes, LevelMusicTest,
    ::testing::Values(SceneMusicCase{"level1", true, ""}, SceneMusicCase{"level7", true, ""},
                      SceneMusicCase{"show0", true, ""}, SceneMusicCase{"show2", true, "seebad"},
                      SceneMusicCase{"show3", true, ""}, SceneMusicCase{"Level7", false, ""},
                      SceneMusicCase{"level5", false, ""}),
    [](const auto& info) { return std::string(info.param.scene); });

TEST_F(AudioTest, OnlyMusicWhoseNameStartsWithBgIsTracked) {
    boot();
    GameManager& gm = GameManager::getInstance(e.world());
    auto gateOpen = [&] {
        for (int i = 0; i < 600 && host()->isPlayfx; ++i) e.frame();
    };
    // Gives the first source that holds the clip, playing or stopped, or null if there is none.
    auto source = [&](const std::string& clip) -> engine::AudioSource* {
        for (auto* s : e.find("music")->getComponents<engine::AudioSource>())
            if (s->clip && s->clip->name() == clip) return s;
        return nullptr;
    };
    gm.playMusic("bgmusic", false);
    gateOpen();
    gm.playMusic("levelmusic", false);  // stops the tracked track, plays untracked
    EXPECT_FALSE(source("bgmusic")->isPlaying());
    EXPECT_EQ(gm.musicName, "bgmusic");
    EXPECT_EQ(gm.bgMusic.get(), source("bgmusic"));
    gateOpen();
    // The record still points at the stopped "bgmusic", so this request has no hold on
    // "levelmusic", which plays on.
    gm.playMusic("seebad", false);
    ASSERT_NE(source("levelmusic"), nullptr);
    EXPECT_TRUE(source("levelmusic")->isPlaying()) << "no later music stops an untracked one";
    EXPECT_TRUE(source("seebad")->isPlaying());
}

}  // namespace
}  // namespace game::test
