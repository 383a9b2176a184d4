#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "engine/core/debug_log.hpp"
#include "engine/core/text_case.hpp"
#include "engine/engine.hpp"
#include "engine/physics/box_collider2d.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/core/localization.hpp"
#include "scenarios/catalogue.hpp"

using namespace engine;

namespace {

bool overlap(const Rect& a, const Rect& b) {
    return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}

// A world box as screen pixels (origin bottom-left) through the camera.
Rect onScreen(const Camera& cam, const Rect& world) {
    Vec3 a = cam.worldToScreenPoint({world.x, world.y, 0});
    Vec3 b = cam.worldToScreenPoint({world.xMax(), world.yMax(), 0});
    return Rect(a.x, a.y, b.x - a.x, b.y - a.y);
}

// What a player sees of every catalogued level on the default 1280x720 screen.

TEST(LevelLayoutAll, EveryCataloguedLevelIsLaidOutForThePlayer) {
    std::set<int> levels = app_test::cataloguedLevels();
    ASSERT_FALSE(levels.empty());
    for (int n : levels) {
        std::string name = "level" + std::to_string(n);
        SCOPED_TRACE(name);
        Engine e;
        e.world().log().startCapture();
        ASSERT_TRUE(e.scenes().loadNow(name));
        e.runFrames(2);  // the level starts: buttons it does not offer yet are hidden
        Camera* cam = Camera::main(e.world());
        ASSERT_TRUE(cam);

        // The ground is drawn where it bears the hero and the arrows.
        for (GameObject* g : e.findGameObjectsWithTag("ground")) {
            auto* sr = g->getComponent<SpriteRenderer>();
            auto* box = g->getComponent<BoxCollider2D>();
            if (!sr || !box) continue;
            Rect drawn = sr->bounds();
            Vec3 p = g->transform().position();
            Vec2 c = Vec2{p.x, p.y} + box->offset(), half = box->size() * 0.5f;
            EXPECT_NEAR(drawn.x, c.x - half.x, 1e-3f) << g->name();
            EXPECT_NEAR(drawn.xMax(), c.x + half.x, 1e-3f) << g->name();
            EXPECT_NEAR(drawn.y, c.y - half.y, 1e-3f) << g->name();
            EXPECT_NEAR(drawn.yMax(), c.y + half.y, 1e-3f) << g->name();
        }

        // No balloon hides under the level's buttons or its stars.
        std::vector<std::pair<std::string, Rect>> hud;
        for (Button* b : e.findObjectsOfType<Button>())
            if (b->gameObject()->activeInHierarchy())
                if (auto* rt = b->gameObject()->getComponent<RectTransform>())
                    hud.emplace_back(b->gameObject()->name(), rt->screenRect());
        for (const char* star : {"UICanvas/star0", "UICanvas/star1", "UICanvas/star2"})
            if (GameObject* s = e.find(star))
                hud.emplace_back(star, s->getComponent<RectTransform>()->screenRect());
        ASSERT_FALSE(hud.empty());
        for (GameObject* b : e.findGameObjectsWithTag("enemy")) {
            auto* sr = b->getComponent<SpriteRenderer>();
            if (!sr) continue;
            for (const auto& [what, rect] : hud) {
                EXPECT_FALSE(overlap(onScreen(*cam, sr->bounds()), rect))
                    << b->name() << " is under " << what;
            }
        }

        // The hero's power bar and arrow counter sit below the level canvas, whose panels dim
        // the level, and the bar leaves the tutorial text free.
        auto root = [&](const std::string& obj) -> GameObject* {  // active or not
            for (auto& go : e.objects())
                if (go->name() == obj && !go->transform().parent()) return go.get();
            return nullptr;
        };
        auto order = [&](const char* obj) {
            Canvas* c = root(obj) ? root(obj)->getComponent<Canvas>() : nullptr;
            EXPECT_TRUE(c) << "no canvas " << obj;
            return c ? c->sortingOrder : 0;
        };
        EXPECT_LT(order("CanvasArrow"), order("UICanvas"));
        EXPECT_LT(order("HeroHud"), order("UICanvas"));
        Transform* bar =
            root("CanvasArrow") ? root("CanvasArrow")->transform().find("powerBarBack") : nullptr;
        GameObject* text = e.find("UICanvas/instruction");
        if (bar && text) {
            EXPECT_FALSE(overlap(bar->gameObject()->getComponent<RectTransform>()->screenRect(),
                                 text->getComponent<RectTransform>()->screenRect()));
        }

        // A tutorial text speaks only of what the level has.
        std::string tutorial = engine::TextCase::lower(
            game::Localization::Get(e.world(), "tutorText" + std::to_string(n)));
        if (tutorial.find("sheep") != std::string::npos) {
            EXPECT_FALSE(e.findGameObjectsWithTag("sheep").empty()) << tutorial;
        }
        e.world().log().stopCapture();
    }
}

}  // namespace
