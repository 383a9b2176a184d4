#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/core/debug_log.hpp"
#include "engine/engine.hpp"
#include "engine/time/time.hpp"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Writes a PCM WAV file of silence with the given format.
void writeWav(const fs::path& file, int rate, int channels, int bits, int frames) {
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    // The helpers copy integers in host byte order, while WAV fields are little-endian, so this
    // needs a little-endian machine.
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    // Total sample bytes: 11025 frames of one 16-bit channel make 22050, which at 44100 bytes per
    // second last 0.5 s.
    std::uint32_t data = static_cast<std::uint32_t>(frames * channels * bits / 8);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own tag and size field, so the 44-byte header counts as 36.
    u32(36 + data);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(static_cast<std::uint16_t>(channels));
    u32(static_cast<std::uint32_t>(rate));
    u32(static_cast<std::uint32_t>(rate * channels * bits / 8));
    u16(static_cast<std::uint16_t>(channels * bits / 8));
    u16(static_cast<std::uint16_t>(bits));
    out.write("data", 4);
    u32(data);
    // 8-bit PCM is unsigned, so its silence is the midpoint 0x80; 16-bit PCM is signed and rests
    // at zero.
    std::string zeros(data, bits == 8 ? '\x80' : '\0');
    out.write(zeros.data(), static_cast<std::streamsize>(zeros.size()));
}

class AudioTest : public ::testing::Test {
  protected:
    static EngineConfig config() {
        EngineConfig c;
        c.contentDir = dir().string();
        return c;
    }
    static fs::path dir() {
        return fs::temp_directory_path() / ("audio-test-" + std::to_string(::getpid()));
    }
    void SetUp() override {
        writeWav(dir() / "sound" / "click.wav", 22050, 1, 16, 11025);  // 0.5 s
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir(), ec);
    }
    // Created after SetUp, so the clip files exist when it scans; its log is captured.
    std::unique_ptr<Engine> makeEngine() {
        auto e = std::make_unique<Engine>(config());
        e->world().log().startCapture();
        return e;
    }
};

TEST_F(AudioTest, ClipLengthComesFromTheFileFormat) {
    struct Case {
        int rate, channels, bits, frames;
        float seconds;
    } cases[] = {
        {22050, 1, 16, 11025, 0.5f},
        {44100, 2, 16, 44100, 1.0f},
        {8000, 1, 8, 2000, 0.25f},
        {48000, 2, 16, 72000, 1.5f},
    };
    auto e = makeEngine();
    for (const Case& c : cases) {
        std::string name = "c" + std::to_string(c.rate) + "_" + std::to_string(c.bits);
        writeWav(dir() / "sound" / (name + ".wav"), c.rate, c.channels, c.bits, c.frames);
        auto clip = AudioClip::load(e->world(), "sound/" + name);
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_NEAR(clip->length(), c.seconds, 1e-4) << name;
        EXPECT_EQ(clip->name(), name);
    }
}

TEST_F(AudioTest, PathFormsResolveUnderTheSoundFolder) {
    auto e = makeEngine();
    for (const char* path : {"sound\\click", "sound/click", "sound/click.wav"}) {
        auto clip = AudioClip::load(e->world(), path);
        ASSERT_NE(clip, nullptr) << path;
        EXPECT_EQ(clip->name(), "click");
        EXPECT_NEAR(clip->length(), 0.5f, 1e-4);
    }
    EXPECT_EQ(AudioClip::load(e->world(), "sound\\click"),
              AudioClip::load(e->world(), "sound/click"));
}

TEST_F(AudioTest, MissingOrBrokenFilesGiveNoClipAndALogLine) {
    auto e = makeEngine();
    EXPECT_EQ(AudioClip::load(e->world(), "sound\\nothing"), nullptr);
    EXPECT_TRUE(e->world().log().contains("sound clip not found: sound\\nothing"));

    std::ofstream(dir() / "sound" / "broken.wav") << "RIFF but not really a wave file";
    EXPECT_EQ(AudioClip::load(e->world(), "sound/broken"), nullptr);
    EXPECT_TRUE(e->world().log().contains("sound clip unreadable"));
}

TEST_F(AudioTest, IsPlayingEndsOnceTheLengthHasPassedInScaledTime) {
    auto e = makeEngine();
    GameObject* go = e->createObject("speaker");
    auto* src = go->addComponent<AudioSource>();
    src->clip = AudioClip::load(e->world(), "sound/click");
    src->play();
    EXPECT_TRUE(src->isPlaying());
    e->runSeconds(0.4);
    EXPECT_TRUE(src->isPlaying());
    e->world().time().setTimeScale(0);
    e->runSeconds(2);  // frozen
    EXPECT_TRUE(src->isPlaying());
    e->world().time().setTimeScale(1);
    e->runSeconds(0.2);
    EXPECT_FALSE(src->isPlaying());

    src->loop = true;
    src->play();
    e->runSeconds(3);
    EXPECT_TRUE(src->isPlaying());
    src->stop();
    EXPECT_FALSE(src->isPlaying());
}

TEST_F(AudioTest, PauseHoldsThePositionAndPlayResumes) {
    auto e = makeEngine();
    auto* src = e->createObject("speaker")->addComponent<AudioSource>();
    src->clip = AudioClip::load(e->world(), "sound/click");
    src->play();
    e->runSeconds(0.3);
    src->pause();
    EXPECT_FALSE(src->isPlaying());
    e->runSeconds(1);
    src->play();
    EXPECT_TRUE(src->isPlaying());
    EXPECT_NEAR(src->time(), 0.3f, 0.02f);
    e->runSeconds(0.25);
    EXPECT_FALSE(src->isPlaying());
    // One play request only: resuming is not a new play.
    EXPECT_EQ(e->system<AudioSystem>()->log().size(), 1u);
}

TEST_F(AudioTest, LogRecordsEveryPlayRequest) {
    auto e = makeEngine();
    GameObject* go = e->createObject("music");
    auto* src = go->addComponent<AudioSource>();
    auto click = AudioClip::load(e->world(), "sound/click");
    auto shot = AudioClip::make("arrow", 0.2f);
    src->clip = click;
    src->volume = 0.5f;
    e->runFrames(3);
    src->play();
    src->playOneShot(shot, 0.5f);
    src->playOneShot(nullptr);
    src->clip = nullptr;
    src->play();  // nothing to play: not recorded

    const auto& log = e->system<AudioSystem>()->log();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].clip, "click");
    EXPECT_EQ(log[0].object.get(), go);
    EXPECT_EQ(log[0].objectName, "music");
    EXPECT_FALSE(log[0].oneShot);
    EXPECT_NEAR(log[0].time, 3.0 / 60, 1e-6);
    EXPECT_EQ(log[1].clip, "arrow");
    EXPECT_TRUE(log[1].oneShot);
    EXPECT_FLOAT_EQ(log[1].volume, 0.25f);
    // A one-shot keeps the source busy for its own length, and leaves `clip` alone.
    EXPECT_TRUE(src->isPlaying());
    EXPECT_EQ(src->clip, nullptr);
    e->runSeconds(0.25);
    EXPECT_FALSE(src->isPlaying());
    e->system<AudioSystem>()->clearLog();
    EXPECT_TRUE(e->system<AudioSystem>()->log().empty());
}

TEST_F(AudioTest, SceneDataSourcePlaysOnAwakeAndStopsWhenDeactivated) {
    auto e = makeEngine();
    e->scenes().loadFromText("s", R"({"objects":[{"name":"radio","components":[
        {"type":"AudioSource","fields":{"clip":{"asset":"sound\\click"},"loop":true,
         "rolloffMode":"Linear","minDistance":1,"maxDistance":50}}]}]})");
    EXPECT_EQ(e->scenes().lastLoadErrors(), 0);
    auto* src = e->find("radio")->getComponent<AudioSource>();
    ASSERT_NE(src, nullptr);
    EXPECT_TRUE(src->isPlaying());
    EXPECT_EQ(src->rolloffMode, AudioRolloffMode::Linear);
    EXPECT_FLOAT_EQ(src->maxDistance, 50);
    ASSERT_EQ(e->system<AudioSystem>()->log().size(), 1u);
    EXPECT_TRUE(e->system<AudioSystem>()->log()[0].loop);
    e->find("radio")->setActive(false);
    EXPECT_FALSE(src->isPlaying());
}

TEST_F(AudioTest, SilentAndMixedBackendsKeepTheSameTime) {
    // Whichever backend opened, the timing above holds; a headless run never needs a device.
    auto e = makeEngine();
    AudioSystem* sys = e->system<AudioSystem>();
    ASSERT_NE(sys, nullptr);
    auto* src = e->createObject("s")->addComponent<AudioSource>();
    src->clip = AudioClip::make("silent", 0.1f);  // no file: never mixed
    src->play();
    e->runSeconds(0.05);
    EXPECT_TRUE(src->isPlaying());
    e->runSeconds(0.1);
    EXPECT_FALSE(src->isPlaying());
}

}  // namespace
