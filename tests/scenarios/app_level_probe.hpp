#pragma once
#include <string>
#include <vector>

#include "engine/anim/skeleton_animation.hpp"
#include "engine/core/debug_log.hpp"
#include "engine/engine.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/sprite_renderer.hpp"

namespace app_test {

// A hero or balloon of a level as the first frame shows it. The hero drawn from his skeleton is
// found by the middle of his torso.
struct Target {
    std::string name;
    bool hero = false;
    engine::Vec3 world;
    engine::Vec3 screen;     // pixels, origin bottom-left
    engine::Color expected;  // the middle of its sprite, tinted
};

struct LevelView {
    float pixelsPerUnit = 0;
    std::vector<Target> targets;
};

// Loads a level in an engine of its own (no drawing) and reads where its hero and balloons are
// on a screen of the given size.
inline LevelView probeLevel(const std::string& scene, int width = 1280, int height = 720) {
    using namespace engine;
    EngineConfig config;
    config.width = width;
    config.height = height;
    Engine e(config);
    e.world().log().startCapture();
    LevelView view;
    Camera* cam = e.scenes().loadNow(scene) ? Camera::main(e.world()) : nullptr;
    if (cam) {
        view.pixelsPerUnit = cam->pixelsPerUnit();
        for (SpriteRenderer* sr : e.findObjectsOfType<SpriteRenderer>()) {
            GameObject* go = sr->gameObject();
            Transform* parent = go->transform().parent();
            bool hero =
                go->compareTag("Player") || (parent && parent->gameObject()->compareTag("Player"));
            bool balloon = sr->sprite && sr->sprite->name().rfind("balloon", 0) == 0;
            if (!(hero || balloon) || !sr->sprite || !sr->sprite->texture()) continue;
            Vec2 mid = sr->sprite->rect().center();
            Color c =
                sr->sprite->texture()->getPixel(static_cast<int>(mid.x), static_cast<int>(mid.y));
            Vec3 w = go->transform().position();
            view.targets.push_back({go->name(),
                                    hero,
                                    w,
                                    cam->worldToScreenPoint(w),
                                    {c.r * sr->color.r, c.g * sr->color.g, c.b * sr->color.b, 1}});
        }
        for (SkeletonAnimation* sk : e.findObjectsOfType<SkeletonAnimation>()) {
            GameObject* go = sk->gameObject();
            Vec2 mid;
            Color tint;
            const Sprite* torso =
                go->compareTag("Player") ? sk->slotWorld("torso", mid, tint) : nullptr;
            if (!torso || !torso->texture()) continue;
            Vec2 px = torso->rect().center();
            Color c = torso->texture()->getPixel(static_cast<int>(px.x), static_cast<int>(px.y));
            Vec3 w{mid.x, mid.y, go->transform().position().z};
            view.targets.push_back({go->name(),
                                    true,
                                    w,
                                    cam->worldToScreenPoint(w),
                                    {c.r * tint.r, c.g * tint.g, c.b * tint.b, 1}});
        }
    }
    e.world().log().stopCapture();
    return view;
}

}  // namespace app_test
