/*
 * Checks how the orthographic camera maps world units to screen pixels and back, which camera
 * counts as the main one, how the play area is fitted to the screen, and how scene data sets the
 * camera's fields. Each test builds its own engine and asks the camera directly, without running a
 * frame, so a new screen size, size or play area must take effect at the next call. Screen y grows
 * upward from the bottom edge.
 */
#include "engine/render/camera.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/debug_log.hpp"
#include "engine/engine.hpp"

namespace engine {
namespace {

TEST(CameraTest, ConvertsBetweenWorldAndScreenPixels) {
    Engine e;
    e.setScreenSize(1280, 720);
    GameObject* go = e.createObject("cam");
    auto* cam = go->addComponent<Camera>();
    cam->orthographicSize = 5;  // 72 px per unit
    go->transform().setPosition({2, 1, 0});

    // Each pair is checked in both directions. The scale is 720 / (2 * 5) = 72, so (3, 1), one
    // unit right of the camera at (2, 1), lands at 640 + 72 = 712, and y = -4, five units below,
    // at 360 - 360 = 0. The left edge is 640 / 72 = 8.888889 units away.
    struct Case {
        Vec3 world, screen;
    } cases[] = {
        {{2, 1, 0}, {640, 360, 0}},            // the camera's own point is the screen centre
        {{3, 1, 0}, {712, 360, 0}},            // one unit right
        {{2, -4, 0}, {640, 0, 0}},             // bottom edge
        {{2 - 8.888889f, 6, 0}, {0, 720, 0}},  // top-left corner
        {{2, 1, 1.5f}, {640, 360, 1.5f}},      // z kept: the camera sits on the play plane
    };
    for (const auto& c : cases) {
        Vec3 s = cam->worldToScreenPoint(c.world);
        EXPECT_NEAR(s.x, c.screen.x, 1e-3) << c.world.x << "," << c.world.y;
        EXPECT_NEAR(s.y, c.screen.y, 1e-3);
        EXPECT_NEAR(s.z, c.screen.z, 1e-6);
        Vec3 w = cam->screenToWorldPoint(c.screen);
        EXPECT_NEAR(w.x, c.world.x, 1e-4);
        EXPECT_NEAR(w.y, c.world.y, 1e-4);
        EXPECT_NEAR(w.z, c.world.z, 1e-6);
    }
    EXPECT_NEAR(cam->aspect(), 16.0f / 9.0f, 1e-6);
    EXPECT_NEAR(cam->halfExtents().x, 8.888889f, 1e-4);
}

TEST(CameraTest, DegenerateSizesDoNotDivideByZero) {
    Engine e;
    auto* cam = e.createObject("cam")->addComponent<Camera>();
    // A 0 x 0 screen has no aspect and a size of 0 no pixel scale. The results need only be
    // finite; no particular value is asked for.
    for (auto [w, h, size] : {std::tuple{0, 0, 5.0f}, {1280, 720, 0.0f}, {1280, 720, -1.0f}}) {
        e.setScreenSize(w, h);
        cam->orthographicSize = size;
        Vec3 world = cam->screenToWorldPoint({100, 100, 0});
        EXPECT_TRUE(std::isfinite(world.x) && std::isfinite(world.y));
        Vec3 screen = cam->worldToScreenPoint({1, 1, 0});
        EXPECT_TRUE(std::isfinite(screen.x) && std::isfinite(screen.y));
        EXPECT_TRUE(std::isfinite(cam->aspect()));
    }
}

TEST(CameraTest, MainIsTheFirstActiveTaggedCameraElseTheFirstCamera) {
    Engine e;
    EXPECT_EQ(Camera::main(e.world()), nullptr);
    auto* plain = e.createObject("plain")->addComponent<Camera>();
    EXPECT_EQ(Camera::main(e.world()), plain);
    GameObject* taggedObj = e.createObject("tagged");
    taggedObj->setTag("MainCamera");
    auto* tagged = taggedObj->addComponent<Camera>();
    EXPECT_EQ(Camera::main(e.world()), tagged);
    taggedObj->setActive(false);
    EXPECT_EQ(Camera::main(e.world()), plain);
    // Active again before the component is disabled, so that the next check depends on the
    // component's own switch alone.
    taggedObj->setActive(true);
    tagged->setEnabled(false);
    EXPECT_EQ(Camera::main(e.world()), plain);
    // Only the disabled tagged camera is left, and it is not taken as a fallback. The destroyed
    // one drops out at once, with no frame in between.
    e.destroy(plain->gameObject());
    EXPECT_EQ(Camera::main(e.world()), nullptr);
}

// At every shape from 4:3 to the widest the play area is whole in the view, its bottom edge on
// the view's bottom (a narrow screen shows more sky, never what lies under the ground).
TEST(CameraTest, ThePlayAreaFitsTheViewAtEveryShape) {
    Engine e;
    GameObject* go = e.createObject("cam");
    auto* cam = go->addComponent<Camera>();
    cam->orthographicSize = 2.3f;
    go->transform().setPosition({0.5f, 0.2f, 0});
    const Rect given{-4, -2, 9, 4.5f};
    for (bool explicitArea : {false, true}) {
        // An empty rectangle stands for the default area.
        cam->playArea = explicitArea ? given : Rect{};
        // The default: the 16:9 view at the camera's size, centred on it.
        const Rect area =
            explicitArea ? given : Rect{0.5f - 2.3f * 16 / 9, 0.2f - 2.3f, 4.6f * 16 / 9, 4.6f};
        for (auto [w, h] : {std::pair{800, 480},
                            {1024, 768},
                            {1280, 720},
                            {2560, 1080},
                            {1280, 960},
                            {1920, 800}}) {
            SCOPED_TRACE(std::to_string(explicitArea) + " " + std::to_string(w) + "x" +
                         std::to_string(h));
            e.setScreenSize(w, h);
            Vec3 lo = cam->worldToScreenPoint({area.x, area.y, 0});
            Vec3 hi = cam->worldToScreenPoint({area.xMax(), area.yMax(), 0});
            EXPECT_NEAR(lo.y, 0, 0.01f) << "the area's bottom on the screen's bottom";
            EXPECT_GE(lo.x, -0.01f);
            EXPECT_LE(hi.x, w + 0.01f);
            EXPECT_LE(hi.y, h + 0.01f);
            // The left and right margins are equal exactly when the two edges add up to the width.
            EXPECT_NEAR(lo.x + hi.x, static_cast<float>(w), 0.02f) << "centred across";
            // It fills the screen's width or its height: no smaller than it must be.
            EXPECT_TRUE(std::fabs(hi.x - lo.x - w) < 0.02f || std::fabs(hi.y - lo.y - h) < 0.02f ||
                        cam->viewHalfHeight() == cam->orthographicSize);
            Vec3 back = cam->screenToWorldPoint(lo);
            EXPECT_NEAR(back.x, area.x, 1e-3f);
            EXPECT_NEAR(back.y, area.y, 1e-3f);
        }
    }
    e.setScreenSize(1280, 720);
    cam->playArea = {};
    EXPECT_NEAR(cam->pixelsPerUnit(), 720 / 4.6f, 1e-3f) << "16:9 is the designed view";
    // At 16:9 the camera's point is back at mid-height, 720 / 2.
    EXPECT_NEAR(cam->worldToScreenPoint({0.5f, 0.2f, 0}).y, 360, 1e-3f);
}

TEST(CameraTest, APlayAreaComesFromSceneDataAndABadOneIsTheDefault) {
    Engine e;
    e.world().log().startCapture();
    e.scenes().addScene("s", R"({"objects":[
        {"name":"a","components":[{"type":"Camera","fields":{"playArea":[-5,-2.5,10,5]}}]},
        {"name":"b","components":[{"type":"Camera","fields":{"playArea":[0,0,-1,3]}}]}]})");
    ASSERT_TRUE(e.scenes().loadNow("s"));
    e.world().log().stopCapture();
    Camera* a = e.find("a")->getComponent<Camera>();
    // The four numbers in the data are x, y, width and height.
    EXPECT_EQ(a->playArea, (Rect{-5, -2.5f, 10, 5}));
    // A negative width does not fail the load: the field ends up as the empty rectangle, which
    // means the default area.
    EXPECT_EQ(e.find("b")->getComponent<Camera>()->playArea, Rect{});
}

TEST(CameraTest, SceneDataSetsSizeAndBackground) {
    Engine e;
    e.scenes().addScene("s", R"({"objects":[{"name":"Main Camera","tag":"MainCamera",
        "components":[{"type":"Camera","fields":{"orthographicSize":3.5,
                                                 "backgroundColor":"#102030"}}]}]})");
    ASSERT_TRUE(e.scenes().loadNow("s"));
    EXPECT_EQ(e.scenes().lastLoadErrors(), 0);
    Camera* cam = Camera::main(e.world());
    ASSERT_NE(cam, nullptr);
    EXPECT_FLOAT_EQ(cam->orthographicSize, 3.5f);
    // 0x20 is 32, so green is 32 / 255, about 0.125.
    EXPECT_NEAR(cam->backgroundColor.g, 0x20 / 255.0f, 1e-6);
}

}  // namespace
}  // namespace engine
