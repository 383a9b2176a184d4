/*
 * Static helpers that convert a screen point to the world, and that create, clone and show or hide
 * scene objects. Each works on the world or values passed in and keeps no state. Lookups go by
 * object name, and a failed one leaves the scene unchanged.
 */
#include "game/core/util.hpp"

#include "engine/core/debug_log.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/scene/component_registry.hpp"
#include "engine/scene/world.hpp"

namespace game {

ENGINE_COMPONENT(Util) {}

engine::Vec3 Util::GetWorldPos(engine::World& e, engine::Vec3 screenPos,
                               engine::GameObject* dragobject, bool locky, bool lockx) {
    // Without an object or a main camera the result is the zero vector, which a caller can't tell
    // from a real hit at the origin; only the warning shows it.
    engine::Camera* cam = dragobject ? engine::Camera::main(e) : nullptr;
    if (!cam || !dragobject) {
        e.log().warning("Util.GetWorldPos: no main camera or no object");
        return {};
    }
    engine::Vec3 own = cam->worldToScreenPoint(dragobject->transform().position());
    // With the object at screen (100, 50) and the pointer at (300, 200), `lockx` alone gives (100,
    // 200) and `locky` alone gives (300, 50).
    engine::Vec3 screen{lockx ? own.x : screenPos.x, locky ? own.y : screenPos.y, 0};
    // The camera is orthographic and looks along z: its ray meets z = 0 straight below.
    engine::Vec3 world = cam->screenToWorldPoint(screen);
    world.z = 0;
    return world;
}

engine::GameObject* Util::createSp(engine::World& e, engine::GameObject* g, engine::Vec3 localPos,
                                   const std::string&, int) {
    // The new object becomes a sibling of `g`, not its child, so `localPos` is measured from the
    // parent they share.
    engine::Transform* parent = g ? g->transform().parent() : nullptr;
    engine::GameObject* shadow = e.createObject("shadow", parent);
    shadow->transform().setLocalPosition(localPos);
    return shadow;
}

engine::GameObject* Util::copyObj(engine::World& e, const std::string& srcName, engine::Vec3 pos) {
    engine::GameObject* src = e.find(srcName);
    if (!src) {
        e.log().warning("Util.copyObj: no object \"" + srcName + "\"");
        return nullptr;
    }
    return e.instantiate(src, pos, src->transform().eulerAngles());
}

void Util::showHideUI(engine::World& world, const std::string& objName, bool isVisible) {
    engine::GameObject* go = world.find(objName);
    if (!go) return;
    // Only the renderer is switched; the object and its other components are left as they are.
    if (auto* r = go->getComponent<engine::SpriteRenderer>()) r->setEnabled(isVisible);
}

engine::Vec3 Util::AddPos(engine::Vec3 originPos, float addX, float addy, float addz) {
    return {originPos.x + addX, originPos.y + addy, originPos.z + addz};
}

void Util::delay(engine::GameObject*, float, std::function<void()>) {}

void Util::tween(const std::string&, engine::GameObject*, float, engine::Vec3, engine::Vec3,
                 std::function<void()>, const std::string&) {}

}  // namespace game
