/*
 * Checks the boot component: fitting the camera, loading the main menu, letting one clip through
 * at a time and recycling sources. The startup work is done once, guarded by the world's `loaded`
 * flag. PlayAudioClip closes the gate by setting isPlayfx, and game time opens it again after the
 * clip's length, so tests either run seconds or clear the flag by hand. Sources that do not loop
 * are listed in asgroups and recycled from there, while a looping one is kept and found again by
 * clip name.
 */
#include "game/audio/music_script.hpp"

#include <gtest/gtest.h>

#include "audio_test_fixture.hpp"
#include "engine/audio/audio_clip.hpp"
#include "engine/render/camera.hpp"
#include "engine/time/time.hpp"

namespace game::test {
namespace {

using engine::AudioClip;

class MusicScriptTest : public AudioTest {};

TEST_F(MusicScriptTest, CameraSizeFollowsTheScreenShapeInSinglePrecision) {
    // 1024 / 768 is about 1.333, below the bound of 1.3411459, and gives 2.3; 1280 / 720 is about
    // 1.778 and gives 2.0. The sizes 1029 and 1030 by 768 lie on either side of the switch, and an
    // upright screen counts as narrow.
    struct Case {
        int w, h;
        float size;
    } cases[] = {{1024, 768, 2.3f}, {2048, 1536, 2.3f}, {1280, 720, 2.0f},
                 {1030, 768, 2.0f}, {1029, 768, 2.3f},  {768, 1024, 2.3f}};
    for (const Case& c : cases) {
        // The boot before this one set the flag, which would leave the new musicScript inert and
        // its camera unfitted.
        musicScript::loaded(e.world()) = false;
        e.setScreenSize(c.w, c.h);
        boot();
        engine::Camera* cam = engine::Camera::main(e.world());
        ASSERT_NE(cam, nullptr);
        EXPECT_FLOAT_EQ(cam->orthographicSize, c.size) << c.w << "x" << c.h;
    }
    // In double precision 1030 / 768 is below the bound: the rule is single precision.
    EXPECT_LT(1030.0 / 768.0, 1.3411459);
    // Rounded to float, 1030 / 768 and the bound are the same number, so the ratio is no longer
    // below it.
    EXPECT_EQ(musicScript::cameraSizeFor(1030, 768), 2.0f);
}

TEST_F(MusicScriptTest, ScreenWithoutHeightLeavesTheCameraAlone) {
    e.setScreenSize(800, 0);
    boot();
    // The boot scene gives its camera no size, so 5 is the component's default.
    EXPECT_FLOAT_EQ(engine::Camera::main(e.world())->orthographicSize, 5);
    EXPECT_TRUE(e.world().log().contains("screen has no height"));
}

TEST_F(MusicScriptTest, BootKeepsMusicAndLoadsTheMainMenu) {
    boot();
    EXPECT_TRUE(musicScript::loaded(e.world()));
    e.runFrames(2);
    EXPECT_EQ(e.scenes().activeSceneName(), "MainMenu");
    ASSERT_NE(host(), nullptr);  // kept across the load

    // A later boot object stays inert: no load, no camera change, and it is not removed.
    load("later", R"({"objects":[
        {"name":"cam","tag":"MainCamera","components":[{"type":"Camera",
            "fields":{"orthographicSize":7}}]},
        {"name":"music2","components":[{"type":"musicScript"}]}]})");
    e.runFrames(5);
    EXPECT_EQ(e.scenes().activeSceneName(), "later");
    // 7 is neither of the two fitted sizes, so a second fitting would show.
    EXPECT_FLOAT_EQ(engine::Camera::main(e.world())->orthographicSize, 7);
    EXPECT_NE(e.find("music2"), nullptr);
}

TEST_F(MusicScriptTest, OneClipGateRefusesRequestsUntilTheClipHasPlayed) {
    boot();
    auto clip = AudioClip::make("click", 0.5f);
    struct Case {
        const char* what;
        double wait;      // seconds of frames between the two requests
        float timeScale;  // during the wait
        bool secondPlays;
    } cases[] = {
        {"same frame", 0, 1, false},
        {"inside the length", 0.4, 1, false},
        {"after the length", 0.55, 1, true},
        {"paused", 2.0, 0, false},
    };
    for (const Case& c : cases) {
        // One second is twice the clip's length, enough to open a gate closed by the case before.
        e.runSeconds(1);  // gate open again
        ASSERT_FALSE(host()->isPlayfx) << c.what;
        EXPECT_NE(host()->PlayAudioClip(clip, false), nullptr) << c.what;
        e.world().time().setTimeScale(c.timeScale);
        e.runSeconds(c.wait);
        // The gate counts game time: at time scale 0, two seconds of frames bring the half-second
        // clip no nearer its end.
        EXPECT_EQ(host()->PlayAudioClip(clip, false) != nullptr, c.secondPlays) << c.what;
        e.world().time().setTimeScale(1);
    }
    EXPECT_EQ(host()->PlayAudioClip(nullptr, false), nullptr);
}

TEST_F(MusicScriptTest, MusicTrackBlocksEveryOtherClipForItsLength) {
    boot();
    auto track = AudioClip::make("bgtrack", 3);
    ASSERT_NE(host()->PlayAudioClip(track, true), nullptr);
    e.runSeconds(2.9);
    EXPECT_EQ(host()->PlayAudioClip(AudioClip::make("click", 0.1f), false), nullptr);
    // 2.9 + 0.2 = 3.1 seconds is past the track's length of 3, so the gate opens even though the
    // track loops.
    e.runSeconds(0.2);
    EXPECT_NE(host()->PlayAudioClip(AudioClip::make("click", 0.1f), false), nullptr);
}

TEST_F(MusicScriptTest, LoopingClipReusesItsStoppedSource) {
    boot();
    auto track = AudioClip::make("bgmusic", 0.2f);
    engine::AudioSource* first = host()->PlayAudioClip(track, true);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->loop);
    EXPECT_EQ(first->rolloffMode, engine::AudioRolloffMode::Linear);
    EXPECT_FLOAT_EQ(first->minDistance, 1);
    EXPECT_FLOAT_EQ(first->maxDistance, 50);
    first->stop();
    // Carries the gate past the 0.2-second clip, or the next request would be refused.
    e.runSeconds(0.3);
    // A different clip object with the same name: the source is matched by name, not by identity.
    engine::AudioSource* again = host()->PlayAudioClip(AudioClip::make("bgmusic", 0.2f), true);
    EXPECT_EQ(again, first);
    EXPECT_TRUE(first->isPlaying());
    EXPECT_EQ(sourcesOnMusic(), 1u);
    EXPECT_TRUE(host()->asgroups.empty());  // looping sources are never recycled
}

TEST_F(MusicScriptTest, RecyclingDropsTheFifteenOldestOfMoreThanThirty) {
    boot();
    auto clip = AudioClip::make("arrow", 5);
    // A Ref turns false once its source is destroyed, which the loop below relies on.
    std::vector<engine::Ref<engine::AudioSource>> made;
    for (int i = 0; i < 31; ++i) {
        // Opening the gate by hand puts all 31 requests into one frame, before recycling can run.
        host()->isPlayfx = false;
        made.emplace_back(host()->PlayAudioClip(clip, false));
    }
    ASSERT_EQ(host()->asgroups.size(), 31u);
    e.runSeconds(0.1);
    // 31 is above the limit of 30, so 15 go and 16 stay. Age decides: the clip lasts 5 seconds, so
    // the dropped sources had not finished.
    EXPECT_EQ(host()->asgroups.size(), 16u);
    EXPECT_EQ(sourcesOnMusic(), 16u);
    for (int i = 0; i < 31; ++i) EXPECT_EQ(static_cast<bool>(made[i]), i >= 15) << i;

    // Thirty stay: nothing is recycled.
    for (int i = 0; i < 14; ++i) {
        host()->isPlayfx = false;
        host()->PlayAudioClip(clip, false);
    }
    e.runSeconds(0.3);
    // 16 + 14 = 30 is at the limit, not above it.
    EXPECT_EQ(host()->asgroups.size(), 30u);
}

TEST_F(MusicScriptTest, RecyclingStandsStillWhilePaused) {
    boot();
    auto clip = AudioClip::make("arrow", 5);
    for (int i = 0; i < 31; ++i) {
        host()->isPlayfx = false;
        host()->PlayAudioClip(clip, false);
    }
    // Recycling waits on game time as well, so the list stays over its limit until the scale is
    // back at 1.
    e.world().time().setTimeScale(0);
    e.runSeconds(1);
    EXPECT_EQ(host()->asgroups.size(), 31u);
    e.world().time().setTimeScale(1);
    e.runSeconds(0.1);
    EXPECT_EQ(host()->asgroups.size(), 16u);
}

}  // namespace
}  // namespace game::test
