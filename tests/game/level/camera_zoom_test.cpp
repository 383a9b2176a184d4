/*
 * Checks the slow-motion zoom that moveComplete() starts: the time scale drops to 0.3 and a narrow
 * camera widens in small steps past 3, its bottom edge fixed. Stages are built with a chosen
 * camera size, and time is advanced by the engine rather than by waiting. A last case checks how
 * bgui sets an object's scale.
 */
#include "game/level/camera_zoom.hpp"

#include <gtest/gtest.h>

#include "../core/game_test_fixture.hpp"
#include "engine/time/time.hpp"
#include "game/level/bgui.hpp"

namespace game::test {
namespace {

// Counts the hooks the engine calls.
class HookCounter : public engine::Component {
  public:
    int fixed = 0, frames = 0;
    void fixedUpdate() override { ++fixed; }
    void update() override { ++frames; }
};

class CameraZoomTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        e.world().time().setTimeScale(1);
        // The instance is kept per world, so it is cleared for the stage's own zoom to take the
        // place.
        CameraZoom::instane(e.world()).reset();
    }
    void TearDown() override {
        // The zoom leaves the time scale at 0.3, so it is put back here.
        e.world().time().setTimeScale(1);
        GameTest::TearDown();
    }
    void stage(float size) {
        load("zoom", R"({"objects":[{"name":"gameCamera","tag":"MainCamera","components":[
            {"type":"Camera","fields":{"orthographicSize":)" +
                         std::to_string(size) + R"(}},{"type":"CameraZoom"}]}]})");
        camera = e.find("gameCamera")->getComponent<engine::Camera>();
        zoom = e.find("gameCamera")->getComponent<CameraZoom>();
    }
    engine::Camera* camera = nullptr;
    CameraZoom* zoom = nullptr;
};

TEST_F(CameraZoomTest, TheZoomRunsFewerFixedStepsASecondWhileFramesGoOn) {
    stage(2.3f);
    EXPECT_EQ(CameraZoom::instane(e.world()).get(), zoom);
    auto* counter = e.find("gameCamera")->addComponent<HookCounter>();
    e.runSeconds(1);
    int normalFixed = counter->fixed, normalFrames = counter->frames;
    // One second at full speed holds 1 / 0.02 = 50 fixed steps.
    EXPECT_NEAR(normalFixed, 50, 1);
    zoom->moveComplete();
    EXPECT_FLOAT_EQ(e.world().time().timeScale(), 0.3f);
    counter->fixed = counter->frames = 0;
    e.runSeconds(1);
    EXPECT_NEAR(counter->fixed, 15, 1);  // 0.3 s of game time in 0.02 s steps
    // Frames do not follow the time scale, so their number is unchanged.
    EXPECT_EQ(counter->frames, normalFrames);
}

// The view widens upward and to both sides: its bottom edge, where the ground lies, stays, so
// no sky shows below the ground; at a 16:9 and at a 4:3 screen alike.
TEST_F(CameraZoomTest, TheViewWidensInStepsUntilItReachesThreeKeepingItsBottomEdge) {
    for (auto [w, h] : {std::pair{1280, 720}, {1024, 768}}) {
        SCOPED_TRACE(w);
        e.setScreenSize(w, h);
        e.world().time().setTimeScale(1);
        stage(2.3f);
        e.frame();
        // The copy w = w is there because C++17 does not let a lambda capture a structured
        // binding. Screen y 0 is the bottom edge.
        auto bottomMiddle = [&, w = w] {
            return camera->screenToWorldPoint({static_cast<float>(w) / 2, 0, 0});
        };
        const engine::Vec3 before = bottomMiddle();
        zoom->moveComplete();
        e.runSeconds(2);
        EXPECT_GT(camera->orthographicSize, 2.3f);
        EXPECT_LT(camera->orthographicSize, 3.0f);
        e.runSeconds(10);
        // Steps go on while the size is below 3: after 46 it is 2.99, so a 47th follows and ends
        // at 3.005.
        EXPECT_NEAR(camera->orthographicSize, 2.3f + 47 * 0.015f, 1e-4);  // about 3.005
        EXPECT_FLOAT_EQ(e.world().time().timeScale(), 0.3f);              // left as it is
        EXPECT_NEAR(bottomMiddle().x, before.x, 1e-4);
        EXPECT_NEAR(bottomMiddle().y, before.y, 1e-3);
    }
}

TEST_F(CameraZoomTest, AWideCameraKeepsItsSizeButSlowsDown) {
    // 3.5 is already past the limit of 3, so no step is taken, though time still slows.
    stage(3.5f);
    zoom->moveComplete();
    e.runSeconds(12);
    EXPECT_FLOAT_EQ(camera->orthographicSize, 3.5f);
    EXPECT_FLOAT_EQ(e.world().time().timeScale(), 0.3f);
}

TEST_F(CameraZoomTest, BguiScalesTheWidthAndSetsTheHeight) {
    load("ui", R"({"objects":[{"name":"panel","transform":{"scale":[1,2,1]},
        "components":[{"type":"bgui","fields":{"myscale":1.2}}]}]})");
    e.runFrames(2);
    engine::Vec3 s = e.find("panel")->transform().localScale();
    // The width is multiplied, 1 * 1.2, but the height is replaced: multiplying would have made it
    // 2.4.
    EXPECT_FLOAT_EQ(s.x, 1.2f);
    EXPECT_FLOAT_EQ(s.y, 1.2f);
    EXPECT_FLOAT_EQ(s.z, 1);
}

}  // namespace
}  // namespace game::test
