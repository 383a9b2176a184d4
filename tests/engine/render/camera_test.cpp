#include "engine/render/camera.hpp"

#include <gtest/gtest.h>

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
    taggedObj->setActive(true);
    tagged->setEnabled(false);
    EXPECT_EQ(Camera::main(e.world()), plain);
    e.destroy(plain->gameObject());
    EXPECT_EQ(Camera::main(e.world()), nullptr);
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
    EXPECT_NEAR(cam->backgroundColor.g, 0x20 / 255.0f, 1e-6);
}

}  // namespace
}  // namespace engine
