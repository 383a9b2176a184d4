#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/input/input.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/storage/player_prefs.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/selectable.hpp"
#include "game/core/game_test_fixture.hpp"
#include "game/core/map_manager.hpp"

namespace {

// The menus, from the content, on the screen shapes a window can take (a portrait window
// shows a 4:3 screen between bars): every control and picture a player needs is on screen.
// (A label's rectangle may be wider than its words, so labels are left out.)
struct Shape {
    int width, height;
};

class MenuLayout : public game::test::GameTest, public ::testing::WithParamInterface<Shape> {
  protected:
    // Every active control and picture outside the map and level pages (which slide in from off
    // screen) lies within the screen.
    void expectOnScreen(const char* scene) {
        SCOPED_TRACE(scene);
        const Shape s = GetParam();
        auto paged = [&](engine::GameObject* go) {
            for (engine::Transform* t = &go->transform(); t; t = t->parent())
                if (t->gameObject()->name() == "mapContainer" ||
                    t->gameObject()->name() == "levelContainer")
                    return true;
            return false;
        };
        int seen = 0;
        for (auto& go : e.objects()) {
            if (!go->activeInHierarchy() || paged(go.get())) continue;
            auto* rt = go->getComponent<engine::RectTransform>();
            if (!rt ||
                !(go->getComponent<engine::Selectable>() || go->getComponent<engine::Image>()))
                continue;
            const engine::Rect r = rt->screenRect();
            ++seen;
            EXPECT_TRUE(r.x >= -0.5f && r.y >= -0.5f && r.xMax() <= s.width + 0.5f &&
                        r.yMax() <= s.height + 0.5f)
                << go->name() << " at " << r.x << "," << r.y << " " << r.width << "x" << r.height;
        }
        EXPECT_GT(seen, 3);
    }
};

TEST_P(MenuLayout, TheMainMenuAndTheLevelMenuFitTheScreen) {
    e.setScreenSize(GetParam().width, GetParam().height);
    e.world().prefs().setInt("levelPassed", 3);  // past the first run's jump into level 1
    ASSERT_TRUE(e.scenes().loadNow("MainMenu"));
    e.runFrames(2);
    expectOnScreen("MainMenu");
    // The menu's ground reaches both sides of the view: no sky beside it.
    engine::Camera* cam = engine::Camera::main(e.world());
    engine::GameObject* ground = e.find("ground");
    ASSERT_TRUE(cam && ground && ground->getComponent<engine::SpriteRenderer>());
    const engine::Rect g = ground->getComponent<engine::SpriteRenderer>()->bounds();
    const engine::Vec3 left = cam->screenToWorldPoint({0, 0, 0});
    const engine::Vec3 right = cam->screenToWorldPoint(
        {static_cast<float>(GetParam().width), static_cast<float>(GetParam().height), 0});
    EXPECT_LE(g.x, left.x);
    EXPECT_GE(g.xMax(), right.x);
    // The wooden crate rests on the grass, the top of the ground's picture: within a pixel.
    engine::GameObject* wood = e.find("wood");
    ASSERT_TRUE(wood && wood->getComponent<engine::SpriteRenderer>());
    const float bottom = wood->getComponent<engine::SpriteRenderer>()->bounds().y;
    const float pixel = (right.y - left.y) / static_cast<float>(GetParam().height);
    EXPECT_NEAR(bottom, g.yMax(), pixel) << "in pixels: " << (bottom - g.yMax()) / pixel;
    ASSERT_TRUE(game::MapManager::instance(e.world()));
    ASSERT_TRUE(e.scenes().loadNow("LevelMenu"));
    e.runFrames(2);
    expectOnScreen("LevelMenu");
    // Map pictures keep their own shape in their frames, stretched by no screen shape.
    int pictures = 0;
    for (auto& go : e.objects()) {
        auto* img = go->getComponent<engine::Image>();
        if (go->name() != "img" || !img || !img->sprite()) continue;
        ++pictures;
        EXPECT_TRUE(img->preserveAspect) << go->transform().parent()->gameObject()->name();
    }
    EXPECT_GT(pictures, 3);
}

INSTANTIATE_TEST_SUITE_P(Shapes, MenuLayout,
                         ::testing::Values(Shape{800, 480}, Shape{1024, 768}, Shape{1280, 720},
                                           Shape{2560, 1080}, Shape{720, 540}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

// The demo page is no dead end: the Back key and its home button both lead to the main menu.
class DemoPage : public game::test::GameTest {};

TEST_F(DemoPage, TheBackKeyAndTheHomeButtonLeadToTheMainMenu) {
    e.world().prefs().setInt("levelPassed", 3);
    auto* input = e.system<engine::Input>();
    const std::vector<std::pair<const char*, std::function<void()>>> ways = {
        {"Back key",
         [&] {
             input->push(engine::InputEvent::keyDown(engine::Key::Back));
             e.frame();
             input->push(engine::InputEvent::keyUp(engine::Key::Back));
         }},
        {"home button",
         [&] {
             engine::GameObject* home = e.find("UICanvas/btnBack");
             ASSERT_NE(home, nullptr);
             const engine::Vec2 at = engine::RectTransform::of(home)->screenRect().center();
             input->push(engine::InputEvent::down(at));
             e.frame();
             input->push(engine::InputEvent::up(at));
         }},
    };
    for (const auto& [way, take] : ways) {
        SCOPED_TRACE(way);
        ASSERT_TRUE(e.scenes().loadNow("PromoDemo"));
        e.runFrames(2);
        take();
        e.runFrames(3);
        EXPECT_EQ(e.scenes().activeSceneName(), "MainMenu");
    }
}

// While the screenshot preview shows, the Back key does not leave the page under it.
TEST_F(DemoPage, BackWhileThePreviewShowsStaysOnThePage) {
    e.world().prefs().setInt("levelPassed", 3);
    auto* input = e.system<engine::Input>();
    auto tap = [&](const char* path) {
        engine::GameObject* go = e.find(path);
        ASSERT_NE(go, nullptr) << path;
        const engine::Vec2 at = engine::RectTransform::of(go)->screenRect().center();
        input->push(engine::InputEvent::down(at));
        e.frame();
        input->push(engine::InputEvent::up(at));
        e.runSeconds(1.5);
    };
    auto back = [&] {
        input->push(engine::InputEvent::keyDown(engine::Key::Back));
        e.frame();
        input->push(engine::InputEvent::keyUp(engine::Key::Back));
        e.runFrames(3);
    };
    ASSERT_TRUE(e.scenes().loadNow("PromoDemo"));
    e.runFrames(2);
    tap("UICanvas/btnShot");
    ASSERT_NE(e.find("UICanvas/shareWindow"), nullptr) << "the preview shows";
    back();
    EXPECT_EQ(e.scenes().activeSceneName(), "PromoDemo");
    tap("UICanvas/shareWindow/btnClose");
    EXPECT_EQ(e.find("UICanvas/shareWindow"), nullptr) << "the preview closed";
    back();
    EXPECT_EQ(e.scenes().activeSceneName(), "MainMenu");
}

}  // namespace
