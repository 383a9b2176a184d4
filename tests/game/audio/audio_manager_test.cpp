/*
 * Checks who plays a sound effect and when it is held back. AudioManager is the one-shot player:
 * at most one instance is current in a world, it is made from a template when first needed, and it
 * goes away with its scene. AudioShot plays through PlayShot(), which has time guards, or through
 * ForcePlayShot(), which skips them and uses that player; AudioShotBow reacts to wooden colliders.
 * The tests move engine time forward by set amounts and count the plays of a clip by name.
 */
#include "game/audio/audio_manager.hpp"

#include <gtest/gtest.h>

#include "audio_test_fixture.hpp"
#include "engine/audio/audio_clip.hpp"
#include "engine/physics/box_collider2d.hpp"
#include "engine/platform/random.hpp"
#include "engine/time/time.hpp"
#include "game/audio/audio_shot.hpp"
#include "game/audio/audio_shot_bow.hpp"
#include "game/core/game_data.hpp"

namespace game::test {
namespace {

using engine::AudioClip;

class AudioManagerTest : public AudioTest {};

TEST_F(AudioManagerTest, PlayerIsMadeFromItsTemplateOnFirstNeed) {
    load("level", R"({"objects":[]})");
    EXPECT_FALSE(AudioManager::instance(e.world()));
    AudioManager* player = AudioManager::createIfNeeded(e.world());
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(AudioManager::instance(e.world()).get(), player);
    EXPECT_EQ(player->gameObject()->transform().position(), (engine::Vec3{0, 0, 0}));
    ASSERT_TRUE(player->soundSource);
    ASSERT_TRUE(player->musicSource);
    EXPECT_NE(player->soundSource.get(), player->musicSource.get());
    EXPECT_EQ(AudioManager::createIfNeeded(e.world()), player);  // no second one

    // It ignores the mute flags and plays over whatever plays, at its source's volume.
    GameData::getInstance(e.world()).isSfxOn = 1;
    player->soundSource->volume = 0.5f;
    player->PlaySound(AudioClip::make("pop", 0.2f));
    player->PlaySound(AudioClip::make("pop", 0.2f));
    EXPECT_EQ(played("pop"), 2u);
    EXPECT_TRUE(e.system<engine::AudioSystem>()->log().back().oneShot);
    EXPECT_FLOAT_EQ(e.system<engine::AudioSystem>()->log().back().volume, 0.5f);
    // A null clip has to be accepted; the check is simply that the call returns.
    player->PlaySound(nullptr);

    player->SetVolume(0.3f, 0.7f);
    EXPECT_FLOAT_EQ(player->soundSource->volume, 0.3f);
    EXPECT_FLOAT_EQ(player->musicSource->volume, 0.7f);

    // It belongs to the scene: the next one makes its own.
    load("next", R"({"objects":[]})");
    // `player` belonged to the scene just replaced, so it is not used after the load.
    EXPECT_FALSE(AudioManager::instance(e.world()));
}

TEST_F(AudioManagerTest, TheLastEnabledPlayerIsTheInstance) {
    load("level", R"({"objects":[]})");
    engine::GameObject* tpl = e.templates().load("AudioManager");
    ASSERT_NE(tpl, nullptr);
    engine::GameObject* a = e.instantiate(tpl);
    engine::GameObject* b = e.instantiate(tpl);
    EXPECT_EQ(AudioManager::instance(e.world()).get(), b->getComponent<AudioManager>());
    // The older player goes first to show that its removal does not clear the instance, which by
    // then is the newer one. Once b is gone too, the loaded template itself does not count as an
    // instance.
    e.destroy(a);
    EXPECT_EQ(AudioManager::instance(e.world()).get(), b->getComponent<AudioManager>());
    e.destroy(b);
    EXPECT_FALSE(AudioManager::instance(e.world()));
}

TEST_F(AudioManagerTest, TemplateWithoutAPlayerGivesNone) {
    // In a raw string the two backslashes reach the JSON parser, which reads them as one, so the
    // path matches "sound\\wood1" in ordinary C++ strings further down. played() takes the clip's
    // name without the folder.
    load("level", R"({"objects":[{"name":"star","components":[{"type":"AudioShot",
        "fields":{"audioList":["sound\\starpick"]}}]}]})");
    e.templates().addTemplate("AudioManager", R"({"name":"AudioManager"})");
    EXPECT_EQ(AudioManager::createIfNeeded(e.world()), nullptr);
    e.find("star")->getComponent<AudioShot>()->ForcePlayShot();  // plays nothing, no crash
    EXPECT_EQ(played("starpick"), 0u);
}

// Starts each test with a fresh crate whose AudioShot has been running for no time yet, so the
// delay before the first sound can be measured from zero.
class AudioShotTest : public AudioTest {
  protected:
    void SetUp() override {
        AudioTest::SetUp();
        boot();
        e.runFrames(2);  // into the (empty) main menu, music kept
        load("level", R"({"objects":[{"name":"crate","components":[{"type":"AudioShot",
            "fields":{"audioList":["sound\\wood1","sound\\wood2"]}}]}]})");
        shot = e.find("crate")->getComponent<AudioShot>();
    }
    // PlayShot() may use either clip of the list, so the two are counted together.
    size_t impacts() { return played("wood1") + played("wood2"); }
    // PlayShot() is a coroutine and needs to be started on its component. Its first part runs at
    // once, which is why the tests can count a sound right after hit() without a frame.
    void hit() { shot->startCoroutine(shot->PlayShot()); }
    AudioShot* shot = nullptr;
};

TEST_F(AudioShotTest, SilentInTheFirstSecondThenOneSoundASecond) {
    // The hits fall at 0.5, 1.1, 1.6 and 2.2 s. The first comes before the shot is active and the
    // third 0.5 s after a sound, so only the second and fourth are heard.
    e.runSeconds(0.5);
    hit();
    EXPECT_EQ(impacts(), 0u);
    e.runSeconds(0.6);  // active 1 s after start
    EXPECT_TRUE(shot->isActive);
    hit();
    EXPECT_EQ(impacts(), 1u);
    e.runSeconds(0.5);
    hit();
    EXPECT_EQ(impacts(), 1u);
    e.runSeconds(0.6);
    hit();
    EXPECT_EQ(impacts(), 2u);
}

TEST_F(AudioShotTest, MutedEffectsStillSetTheGuard) {
    e.runSeconds(1.1);
    GameManager::getInstance(e.world());  // created first: creation reloads the stored flags
    GameData::getInstance(e.world()).isSfxOn = 1;
    hit();
    EXPECT_EQ(impacts(), 0u);
    EXPECT_TRUE(shot->isPlaying);
    // Unmuting half a second later does not help: the muted hit started the one second guard just
    // as an audible one would, so this hit is still refused.
    GameData::getInstance(e.world()).isSfxOn = 0;
    e.runSeconds(0.5);
    hit();
    EXPECT_EQ(impacts(), 0u);
}

TEST_F(AudioShotTest, GuardHoldsWhilePaused) {
    e.runSeconds(1.1);
    hit();
    // The guard is counted in scaled time. Three seconds at scale 0 do not use it up, and it ends
    // only after another 1.1 s at normal speed.
    e.world().time().setTimeScale(0);
    e.runSeconds(3);
    EXPECT_TRUE(shot->isPlaying);
    e.world().time().setTimeScale(1);
    e.runSeconds(1.1);
    EXPECT_FALSE(shot->isPlaying);
}

TEST_F(AudioShotTest, ForcedShotUsesTheOneShotPlayerWithoutGuards) {
    shot->ForcePlayShot();
    shot->ForcePlayShot();
    EXPECT_EQ(impacts(), 2u);
    ASSERT_TRUE(AudioManager::instance(e.world()));
    shot->audioList.clear();
    shot->ForcePlayShot();
    // Waits until the shot is active and then tries the guarded path, so that its silence comes
    // from the empty list and not from the first second.
    e.runSeconds(1.1);
    hit();
    EXPECT_EQ(impacts(), 2u);
}

TEST_F(AudioShotTest, WoodSoundWaitsFiveTimesTheClipLength) {
    load("level2", R"({"objects":[
        {"name":"plank","tag":"Wooden","components":[{"type":"BoxCollider2D"}]},
        {"name":"stone","components":[{"type":"BoxCollider2D"}]},
        {"name":"target","components":[{"type":"AudioShotBow","fields":{"woddenList":["sound\\wood1"]}}]}]})");
    auto* bow = e.find("target")->getComponent<AudioShotBow>();
    auto* plank = e.find("plank")->getComponent<engine::Collider2D>();
    auto* stone = e.find("stone")->getComponent<engine::Collider2D>();
    float len = AudioClip::load(e.world(), "sound\\wood1")->length();
    ASSERT_NEAR(len, 0.4f, 1e-3);

    // The trigger handler is called directly, so no physics step is needed. The stone has no
    // "Wooden" tag: it makes no sound and does not start the wait either, as the plank right after
    // it is heard.
    bow->onTriggerEnter2D(*stone);
    EXPECT_EQ(played("wood1"), 0u);
    bow->onTriggerEnter2D(*plank);
    EXPECT_EQ(played("wood1"), 1u);
    ASSERT_TRUE(AudioManager::instance(e.world()));
    // Five times 0.4 s is a wait of 2 s. At 1.9 s the plank is still refused, and 0.15 s later, at
    // 2.05 s, it sounds again.
    e.runSeconds(1.9);
    bow->onTriggerEnter2D(*plank);
    EXPECT_EQ(played("wood1"), 1u);
    e.runSeconds(0.15);
    bow->onTriggerEnter2D(*plank);
    EXPECT_EQ(played("wood1"), 2u);
}

}  // namespace
}  // namespace game::test
