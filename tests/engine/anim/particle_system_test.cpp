#include "engine/anim/particle_system.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/engine.hpp"
#include "engine/platform/random.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/renderer.hpp"

namespace engine {
namespace {

// A 160x120 off-screen frame, 10 pixels per unit, the world origin in the middle.
class ParticleTest : public ::testing::Test {
  protected:
    void SetUp() override {
        e.setScreenSize(160, 120);
        GameObject* camObj = e.createObject("Main Camera");
        camObj->setTag("MainCamera");
        auto* cam = camObj->addComponent<Camera>();
        cam->orthographicSize = 6;
        cam->backgroundColor = Color::black();
    }

    ParticleSystem* spray(bool loop) {
        auto* ps = e.createObject("fx")->addComponent<ParticleSystem>();
        ps->stop();
        ps->loop = loop;
        ps->duration = 1;
        ps->startLifetime = {0.4f, 0.5f};
        ps->rateOverTime = 60;
        ps->bursts = {{0, 30}};
        ps->shape = ParticleShape::Circle;
        ps->radius = 1;
        ps->startSpeed = {0.5f, 3};
        ps->startSize = {0.3f, 0.8f};
        ps->startColor = {Color{1, 0.2f, 0.1f, 1}, Color{0.2f, 1, 0.3f, 1}};
        return ps;
    }

    // The whole frame after `frames` frames of a fresh spray in a run seeded with `seed`.
    std::vector<std::uint8_t> frameOf(std::uint64_t seed, int frames) {
        e.world().service<Random>().seed(seed);
        Renderer* r = e.system<Renderer>();
        EXPECT_TRUE(r->enable(true)) << r->error();
        ParticleSystem* ps = spray(true);
        ps->play();
        e.runFrames(frames);
        auto shot = r->capture(0, 0, 160, 120);
        e.destroy(ps->gameObject());
        e.frame();
        return shot ? shot->data() : std::vector<std::uint8_t>{};
    }

    Engine e;
};

TEST_F(ParticleTest, StoppingALoopingSystemEndsEmissionAndLetsItsParticlesLiveOut) {
    ParticleSystem* ps = spray(true);
    ps->play();
    e.runSeconds(1.5);
    int before = ps->particleCount();
    EXPECT_GT(before, 15);  // the rate's, the last burst has died
    EXPECT_LE(before, ps->capacity());
    ps->stop();
    EXPECT_FALSE(ps->isPlaying());
    // No particle is born after the stop; the youngest live their 0.4 to 0.5 s.
    int last = before;
    for (int f = 0; f < 21; ++f) {  // 0.35 s
        e.frame();
        EXPECT_LE(ps->particleCount(), last) << "frame " << f;
        last = ps->particleCount();
    }
    EXPECT_GT(ps->particleCount(), 0);
    e.runSeconds(0.2);
    EXPECT_EQ(ps->particleCount(), 0);

    // Playing again emits again; clear empties the pool at once.
    ps->play();
    e.runFrames(2);
    EXPECT_GT(ps->particleCount(), 0);
    ps->clear();
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleTest, ASeedDecidesThePixels) {
    std::vector<std::uint8_t> a = frameOf(7, 10), b = frameOf(7, 10), c = frameOf(8, 10);
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    // Particles show at all: some pixel of the frame is not the black background.
    bool drawn = false;
    for (size_t i = 0; i + 3 < a.size() && !drawn; i += 4) drawn = a[i] + a[i + 1] + a[i + 2] > 0;
    EXPECT_TRUE(drawn);
}

}  // namespace
}  // namespace engine
