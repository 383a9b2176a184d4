#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/debug_log.hpp"
#include "engine/engine.hpp"
#include "engine/physics/collider2d.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/scene/template_store.hpp"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const std::string kContent = CONTENT_DIR;

json readJson(const fs::path& p) {
    std::ifstream f(p);
    return json::parse(f, nullptr, false);
}

// Every template by its path under content/templates, without ".json".
std::vector<std::string> templatePaths() {
    std::vector<std::string> out;
    fs::path root = fs::path(kContent) / "templates";
    for (auto& e : fs::recursive_directory_iterator(root))
        if (e.path().extension() == ".json")
            out.push_back(fs::relative(e.path(), root).replace_extension().generic_string());
    std::sort(out.begin(), out.end());
    return out;
}

// The bounding box of an object's solid colliders together (a hammer's head and its handle),
// as placed in the world; none when it has no solid collider.
std::optional<engine::Rect> solidBounds(const engine::GameObject& o) {
    float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    for (const auto* c : o.getComponents<engine::Collider2D>()) {
        if (c->isTrigger()) continue;
        engine::ColliderShape s = c->localShape();
        const engine::Transform& t = c->transform();
        engine::Vec3 p = t.position(), scale = t.lossyScale();
        float angle = t.eulerAngles().z * engine::kDeg2Rad;
        float cs = std::cos(angle), sn = std::sin(angle);
        std::vector<engine::Vec2> pts = s.points;
        if (s.kind == engine::ColliderShape::Kind::Circle)
            for (engine::Vec2 d : {engine::Vec2{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
                pts.push_back(s.center + d * s.radius);
        for (engine::Vec2 q : pts) {
            float lx = q.x * scale.x, ly = q.y * scale.y;
            float wx = p.x + lx * cs - ly * sn, wy = p.y + lx * sn + ly * cs;
            x0 = std::min(x0, wx), x1 = std::max(x1, wx);
            y0 = std::min(y0, wy), y1 = std::max(y1, wy);
        }
    }
    if (x0 > x1) return std::nullopt;
    return engine::Rect(x0, y0, x1 - x0, y1 - y0);
}

// A picture may reach past its body by a little (a balloon's string, a fuse, a flame's tips),
// and its body past the picture by as little: nothing is drawn off its body.
float slack(float size) {
    return std::max(0.08f, 0.3f * size);
}

TEST(ContentTable, EveryTemplatesPictureMatchesItsCollider) {
    std::vector<std::string> paths = templatePaths();
    ASSERT_FALSE(paths.empty());
    int compared = 0;
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        engine::Engine e;
        e.world().log().startCapture();
        engine::GameObject* tpl = e.templates().load(path);
        e.world().log().stopCapture();
        ASSERT_TRUE(tpl) << "does not load";
        engine::GameObject* go = e.instantiate(tpl, engine::Vec3{0, 0, 0}, engine::Vec3{0, 0, 0});
        ASSERT_TRUE(go);
        std::function<void(engine::GameObject&)> check = [&](engine::GameObject& o) {
            auto* sr = o.getComponent<engine::SpriteRenderer>();
            std::optional<engine::Rect> solid = solidBounds(o);
            if (sr && solid) {
                ++compared;
                engine::Rect pic = sr->bounds(), body = *solid;
                float sx = slack(body.width), sy = slack(body.height);
                EXPECT_GE(pic.x, body.x - sx) << o.name() << ": picture left of its body";
                EXPECT_LE(pic.xMax(), body.xMax() + sx)
                    << o.name() << ": picture right of its body";
                EXPECT_GE(pic.y, body.y - sy) << o.name() << ": picture below its body";
                EXPECT_LE(pic.yMax(), body.yMax() + sy) << o.name() << ": picture above its body";
                float px = slack(pic.width), py = slack(pic.height);
                EXPECT_GE(body.x, pic.x - px) << o.name() << ": body left of its picture";
                EXPECT_LE(body.xMax(), pic.xMax() + px)
                    << o.name() << ": body right of its picture";
                EXPECT_GE(body.y, pic.y - py) << o.name() << ": body below its picture";
                EXPECT_LE(body.yMax(), pic.yMax() + py) << o.name() << ": body above its picture";
            }
            for (engine::Transform* c : o.transform().children()) check(*c->gameObject());
        };
        check(*go);
    }
    EXPECT_GT(compared, 10);
}

// Walks scene data, calling `visit` on every component type it names and every template it
// places, by path.
void walk(const json& j, std::set<std::string>& types, std::set<std::string>& templates) {
    if (j.is_object()) {
        if (auto t = j.find("type"); t != j.end() && t->is_string() && j.contains("fields"))
            types.insert(t->get<std::string>());
        else if (t != j.end() && t->is_string() && j.size() <= 2)
            types.insert(t->get<std::string>());
        if (auto t = j.find("template"); t != j.end() && t->is_string())
            templates.insert(t->get<std::string>());
        if (auto b = j.find("base"); b != j.end() && b->is_string())
            templates.insert("../scenes/" + b->get<std::string>());
        for (const auto& [k, v] : j.items()) walk(v, types, templates);
    } else if (j.is_array()) {
        for (const auto& v : j) walk(v, types, templates);
    }
}

// The components the game's scene data is to place: level props, traps and hazards, the menus
// and the scene flow. Each must appear in a scene the game ships, or in a template one places.
const char* const kPlacedByScenes[] = {
    // balloons, sheep and level props
    "BalloonEvil",
    "BallloonFaceChange",
    "BalloonHinge",
    "Sheep",
    "AutoDestroyZone",
    "BallManager",
    "BallonSheepMove",
    "BoatManager",
    "DestroyOutCamera",
    "StarItem",
    "StopEffect",
    "LinearAnimatior",
    "SliceGroupManager",
    "TitleGameManager",
    // traps and hazards
    "GlassItem",
    "GroupBox",
    "Bomb",
    "BlueBalloon",
    "SmartBomb",
    "Rocket",
    "FireControl",
    "HammerTrap",
    "SwitchHammer",
    "SwitchHinge",
    "SwitchRocket",
    "SwitchSaw",
    "RotateItem",
    "MoveWheel",
    "HingeBlade",
    "PieceSlideKiller",
    "LightAlert",
    "LightRoadManager",
    "LockDoor",
    "ShotBallMachine",
    "UFO",
    // menus, maps and scene flow
    "LoadingScene",
    "MapManager",
    "PlayerMainMenu",
    "LevelMenu",
    "LevelItem",
    "SwipeHandler",
    "PanelFade",
    "HideOnStart",
    "ScaleWithScreenSize",
};

TEST(ContentTable, EveryComponentThatSceneDataPlacesIsUsedByAShippedScene) {
    std::set<std::string> types, placed;
    std::vector<std::string> todo;
    for (auto& e : fs::directory_iterator(fs::path(kContent) / "scenes"))
        if (e.path().extension() == ".json") {
            std::set<std::string> tpls;
            walk(readJson(e.path()), types, tpls);
            todo.insert(todo.end(), tpls.begin(), tpls.end());
        }
    // Templates count once a shipped scene (or a template it places) names them.
    while (!todo.empty()) {
        std::string t = todo.back();
        todo.pop_back();
        if (!placed.insert(t).second) continue;
        std::set<std::string> tpls;
        walk(readJson(fs::path(kContent) / "templates" / (t + ".json")), types, tpls);
        todo.insert(todo.end(), tpls.begin(), tpls.end());
    }
    for (const char* c : kPlacedByScenes)
        EXPECT_TRUE(types.count(c)) << c << " is placed by no scene";
}

}  // namespace
