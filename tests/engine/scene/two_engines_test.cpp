#include <gtest/gtest.h>

#include <string>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/engine.hpp"
#include "engine/input/input.hpp"
#include "engine/platform/random.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/sprite.hpp"
#include "engine/scene/component_registry.hpp"
#include "engine/tween/tweens.hpp"

namespace engine {
namespace {

// Counts its own updates, so each engine's frames can be told apart.
class FrameCounter : public Component {
  public:
    int updates = 0;
    bool sawPress = false;
    void update() override {
        ++updates;
        sawPress = sawPress || world()->system<Input>()->getMouseButtonDown(0);
    }
};
ENGINE_COMPONENT(FrameCounter) {}

struct Side {
    explicit Side(int width) : e(config(width)) {
        e.world().dataFolder().set(DataFolder::defaultPath() / ("side" + std::to_string(width)));
        cam = e.createObject("Main Camera");
        cam->setTag("MainCamera");
        cam->addComponent<Camera>();
        counter = e.createObject("counter")->addComponent<FrameCounter>();
    }
    static EngineConfig config(int width) {
        EngineConfig c;
        c.width = width;
        c.height = 100;
        return c;
    }
    Engine e;
    GameObject* cam;
    FrameCounter* counter;
};

// Two engines in one process run side by side: each has its own clock, screen, cameras,
// input, tweens, caches, sound log and quit flag, and neither sees what the other does.
TEST(TwoEngines, RunSideBySideWithoutSharingAnything) {
    Side a(200), b(300);

    a.e.system<Input>()->push(InputEvent::down({10, 10}));
    a.e.runFrames(3);
    b.e.frame();
    EXPECT_EQ(a.e.clock().frame, 3);
    EXPECT_EQ(b.e.clock().frame, 1);
    EXPECT_EQ(a.counter->updates - b.counter->updates, 2);
    EXPECT_TRUE(a.counter->sawPress);
    EXPECT_FALSE(b.counter->sawPress) << "input went to the other engine";

    EXPECT_EQ(a.e.world().screen().width(), 200);
    EXPECT_EQ(b.e.world().screen().width(), 300);
    EXPECT_EQ(Camera::main(a.e.world()), a.cam->getComponent<Camera>());
    EXPECT_EQ(Camera::main(b.e.world()), b.cam->getComponent<Camera>());
    EXPECT_FLOAT_EQ(Camera::main(a.e.world())->aspect(), 2.0f);
    EXPECT_FLOAT_EQ(Camera::main(b.e.world())->aspect(), 3.0f);

    // A tween runs in its target's engine only.
    Tweens::move(&a.cam->transform(), {4, 0, 0}, 0.1f);
    b.e.runFrames(10);
    EXPECT_EQ(a.cam->transform().position().x, 0);
    a.e.runFrames(10);
    EXPECT_FLOAT_EQ(a.cam->transform().position().x, 4);

    // Each engine loads its own copy of an asset.
    auto spriteA = Sprite::load(a.e.world(), "sprites/panel");
    auto spriteB = Sprite::load(b.e.world(), "sprites/panel");
    ASSERT_TRUE(spriteA && spriteB);
    EXPECT_EQ(spriteA, Sprite::load(a.e.world(), "sprites/panel"));
    EXPECT_NE(spriteA, spriteB);

    auto* src = a.counter->gameObject()->addComponent<AudioSource>();
    src->clip = AudioClip::make("beep", 0.1f);
    src->play();
    EXPECT_EQ(a.e.system<AudioSystem>()->log().size(), 1u);
    EXPECT_TRUE(b.e.system<AudioSystem>()->log().empty());

    // Clock, random source and stored data are each engine's own.
    a.e.world().time().setTimeScale(0);
    EXPECT_EQ(b.e.world().time().timeScale(), 1.0f);
    a.e.world().service<Random>().seed(7);
    b.e.world().service<Random>().seed(7);
    const int first = a.e.world().service<Random>().range(0, 1 << 30);
    a.e.world().service<Random>().range(0, 1 << 30);
    EXPECT_EQ(b.e.world().service<Random>().range(0, 1 << 30), first);
    a.e.world().prefs().setInt("level", 4);
    b.e.world().saveFiles().saveInt("save.dat", "stars", 2);
    EXPECT_EQ(b.e.world().prefs().getInt("level", -1), -1);
    EXPECT_FALSE(a.e.world().saveFiles().fileExists("save.dat"));
    DebugLog own;
    EXPECT_EQ(Storage(own, a.e.world().dataFolder().path()).prefs().getInt("level", -1), 4);

    // So is the log: what one engine says is heard on its own log only, its stores' too.
    a.e.world().log().startCapture();
    b.e.world().log().startCapture();
    a.e.scenes().loadNow("no-such-scene");
    a.e.world().saveFiles().saveInt("../outside", "stars", 1);
    EXPECT_TRUE(a.e.world().log().contains("no-such-scene"));
    EXPECT_TRUE(a.e.world().log().contains("refused save file name"));
    EXPECT_TRUE(b.e.world().log().captured().empty());

    a.e.requestQuit();
    EXPECT_TRUE(a.e.quitRequested());
    EXPECT_FALSE(b.e.quitRequested());

    // One engine goes; the other runs on.
    {
        Side c(400);
        c.e.runFrames(2);
    }
    const int before = b.counter->updates;
    b.e.runFrames(2);
    EXPECT_EQ(b.counter->updates, before + 2);
    EXPECT_EQ(Camera::main(b.e.world()), b.cam->getComponent<Camera>());
}

}  // namespace
}  // namespace engine
