/*
 * Drives the game manager by clip name and checks which sources it starts on the "music" object
 * and what it remembers about them. Each test boots the scene and reaches the manager through
 * gm(); the results are read from the audio log, the manager's public records and the sources
 * themselves. Requests by name are refused while the one-clip gate of musicScript is closed, so a
 * test that wants a second sound calls gateOpen() in between.
 */
#include "game/audio/game_manager.hpp"

#include <gtest/gtest.h>

#include "audio_test_fixture.hpp"
#include "engine/storage/player_prefs.hpp"
#include "game/core/const.hpp"
#include "game/core/game_data.hpp"

namespace game::test {
namespace {

using engine::PlayerPrefs;

class GameManagerTest : public AudioTest {
  protected:
    // The first call in a run creates the manager, which loads the stored progress and mute flags.
    // Preferences must therefore be written before it, and flags set by hand after it.
    GameManager& gm() { return GameManager::getInstance(e.world()); }
    // Waits until the one-clip gate is open again.
    void gateOpen() {
        // The bound of 600 frames turns a gate that never opens into a failed assertion instead of
        // a hang. Needs a booted scene, since host() is dereferenced.
        for (int i = 0; i < 600 && host()->isPlayfx; ++i) e.frame();
        ASSERT_FALSE(host()->isPlayfx);
    }
};

TEST_F(GameManagerTest, CreationLoadsProgressAndMuteFlags) {
    // With three levels only scores 1 to 3 count: 10 + 0 + 5 = 15.
    GameData::totalLevel(e.world()) = 3;
    e.world().prefs().setInt("levelScore_1", 10);
    e.world().prefs().setInt("levelScore_3", 5);
    e.world().prefs().setInt("levelScore_0", 1000);  // outside 1..totalLevel
    e.world().prefs().setInt("levelPassed", 2);
    e.world().prefs().setInt("sound", 1);
    // Stars are numbered from 0, unlike scores, so three levels read indices 0, 1 and 2. The unset
    // index 1 gives 0.
    e.world().prefs().setInt("levelStar_0", 3);
    e.world().prefs().setInt("levelStar_2", 1);
    boot();
    GameData& data = GameData::getInstance(e.world());
    gm();
    EXPECT_EQ(data.bestScore, 15);
    EXPECT_EQ(data.levelPassed, 2);
    // A flag of 1 silences its kind, despite the name. The "sfx" key was not set and reads as 0.
    EXPECT_EQ(data.isSoundOn, 1);
    EXPECT_EQ(data.isSfxOn, 0);
    EXPECT_EQ(data.lvStar, (std::vector<int>{3, 0, 1}));
    EXPECT_EQ(gm().music.get(), e.find("music"));
    // No language tables in this scene: the singleton warning is logged.
    EXPECT_TRUE(e.world().log().contains("An instance of Localization is needed"));
}

TEST_F(GameManagerTest, ScoreSumOfHostileStoredValuesIsClamped) {
    GameData::totalLevel(e.world()) = 4;
    // The sum would be 8,000,000,000, too large for a 32-bit int, so it has to stop at the largest
    // one.
    for (int n = 1; n <= 4; ++n) e.world().prefs().setInt(Const::levelScoreKey(n), 2000000000);
    boot();
    gm();
    EXPECT_EQ(GameData::getInstance(e.world()).bestScore, 2147483647);
}

TEST_F(GameManagerTest, MuteFlagsSilenceOnlyTheirOwnKind) {
    struct Case {
        int sound, sfx;
        bool musicPlays, sfxPlays;
    } cases[] = {
        {0, 0, true, true}, {1, 0, false, true}, {0, 1, true, false}, {1, 1, false, false}};
    for (const Case& c : cases) {
        newRun();
        prepareRun();
        boot();
        gm();  // its creation reads the stored flags; these are set after
        GameData::getInstance(e.world()).isSoundOn = c.sound;
        GameData::getInstance(e.world()).isSfxOn = c.sfx;
        gateOpen();
        gm().playMusic("bgmusic", true);
        EXPECT_EQ(played("bgmusic") > 0, c.musicPlays) << c.sound << c.sfx;
        // Music that did play has closed the gate. Without this wait the effect would be refused
        // for that reason, and the case would say nothing about the mute flag.
        gateOpen();
        EXPECT_EQ(gm().playSfx("click") != nullptr, c.sfxPlays) << c.sound << c.sfx;
        EXPECT_EQ(gm().isPlayingSfx("click"), c.sfxPlays);
        e.system<engine::AudioSystem>()->clearLog();
        gm().stopBGMusic();
        gm().stopAllSFX();
    }
}

TEST_F(GameManagerTest, SameMusicAgainDoesNotRestart) {
    boot();
    gm().playMusic("bgmusic", false);
    ASSERT_TRUE(gm().bgMusic);
    EXPECT_EQ(gm().musicName, "bgmusic");
    gateOpen();
    gm().playMusic("bgmusic", false);
    // The gate was open, so the second request was dropped because that track is already on.
    EXPECT_EQ(played("bgmusic"), 1u);

    // Muting then unmuting in the menu: the same source plays again.
    engine::AudioSource* first = gm().bgMusic.get();
    // Clearing the name is what lets the same track be asked for again. Its stopped source is then
    // reused, not replaced.
    gm().stopBGMusic();
    EXPECT_EQ(gm().musicName, "");
    EXPECT_FALSE(first->isPlaying());
    gm().playMusic("bgmusic", false);
    EXPECT_EQ(gm().bgMusic.get(), first);
    EXPECT_TRUE(first->isPlaying());
    EXPECT_EQ(played("bgmusic"), 2u);
}

TEST_F(GameManagerTest, StopFirstSourceLeavesTheTrackNameSoMusicStaysStopped) {
    boot();
    gm().playMusic("bgmusic", false);
    gateOpen();
    // Unlike stopBGMusic(), this stop leaves musicName in place, so the next request for the track
    // is taken as already on.
    gm().stopMusic("");
    EXPECT_FALSE(gm().bgMusic->isPlaying());
    gm().playMusic("bgmusic", false);
    EXPECT_FALSE(gm().bgMusic->isPlaying());
    EXPECT_EQ(played("bgmusic"), 1u);
}

TEST_F(GameManagerTest, EffectsAreRecordedOncePerNameUntilStopped) {
    boot();
    engine::AudioSource* first = gm().playSfx("push");
    ASSERT_NE(first, nullptr);
    gateOpen();
    engine::AudioSource* second = gm().playSfx("push");
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    ASSERT_EQ(gm().currentSFX.size(), 1u);
    // The second source plays, but the record for the name goes on pointing at the first.
    EXPECT_EQ(gm().currentSFX[0].get(), first);
    gm().stopAllSFX();
    EXPECT_FALSE(first->isPlaying());
    EXPECT_TRUE(second->isPlaying());  // never recorded, so not stopped
    EXPECT_TRUE(gm().currentSFX.empty());
    EXPECT_FALSE(gm().isPlayingSfx("push"));
}

TEST_F(GameManagerTest, StopMusicByNameClearsTheEffectRecord) {
    boot();
    engine::AudioSource* walk = gm().playSfx("walk");
    ASSERT_NE(walk, nullptr);
    // The walk sound has a handle of its own besides its entry in sfxdic, and stopping by name has
    // to reset both.
    EXPECT_EQ(gm().cWalk.get(), walk);
    gm().stopMusic("walk");
    EXPECT_FALSE(walk->isPlaying());
    EXPECT_FALSE(gm().cWalk);
    EXPECT_EQ(gm().sfxdic["walk"], 0);
}

TEST_F(GameManagerTest, RequestsInsideTheGatePlayNothing) {
    boot();
    EXPECT_NE(gm().playSfx("click"), nullptr);
    // "click" started in this same frame and holds the gate, so "push" is refused and leaves no
    // record.
    EXPECT_EQ(gm().playSfx("push"), nullptr);
    EXPECT_FALSE(gm().isPlayingSfx("push"));
    gm().playMusic("bgmusic", false);  // refused too, though tracked by name
    EXPECT_EQ(played("bgmusic"), 0u);
    EXPECT_FALSE(gm().bgMusic);
    EXPECT_EQ(gm().musicName, "bgmusic");
}

TEST_F(GameManagerTest, MissingClipOrMissingMusicObjectPlaysNothing) {
    boot();
    gm().playMusic("bgmusic", false);
    engine::AudioSource* track = gm().bgMusic.get();
    gateOpen();
    gm().playMusic("bgnothing", false);  // stops the tracked music, tracks nothing
    EXPECT_FALSE(track->isPlaying());
    EXPECT_FALSE(gm().bgMusic);
    EXPECT_EQ(gm().musicName, "bgnothing");
    // Nothing has played since the gate opened, so the null comes from the unknown clip and not
    // from the gate.
    EXPECT_EQ(gm().playSfx("nothing"), nullptr);

    e.destroy(e.find("music"));
    e.frame();
    EXPECT_EQ(gm().playSfx("click"), nullptr);
    // The next three calls have no expectation of their own: they must simply return with the
    // "music" object gone.
    gm().playMusic("bgmusic", true);
    gm().playSfx(engine::AudioClip::make("x", 1));
    gm().stopMusic("");
    gm().init();  // finds no "music" now
    EXPECT_FALSE(gm().music);
}

TEST_F(GameManagerTest, ClipFormOfPlaySfxHonoursTheEffectsMute) {
    boot();
    auto clip = engine::AudioClip::make("failClip", 0.2f);
    // Creates the manager first, or loading the stored flags would overwrite the mute set below.
    gm();
    GameData::getInstance(e.world()).isSfxOn = 1;
    gm().playSfx(clip);
    EXPECT_EQ(played("failClip"), 0u);
    GameData::getInstance(e.world()).isSfxOn = 0;
    // No frame passes between the two calls, so a muted request leaves nothing behind that blocks
    // the next one.
    gm().playSfx(clip);
    EXPECT_EQ(played("failClip"), 1u);
    EXPECT_TRUE(gm().currentSFX.empty());  // the clip form records nothing
}

}  // namespace
}  // namespace game::test
