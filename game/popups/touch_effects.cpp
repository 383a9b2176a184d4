/*
 * Places a clone of a stored effect template at the given position; the three public calls differ
 * only in the template name they pass to spawn(). All of them are static, so callers need a world
 * but no TouchEffects object.
 */
#include "game/popups/touch_effects.hpp"

#include "engine/core/debug_log.hpp"
#include "engine/scene/component_registry.hpp"
#include "engine/scene/world.hpp"
#include "game/core/game_state.hpp"

namespace game {

ENGINE_COMPONENT(TouchEffects) {}

void TouchEffects::spawn(engine::World& world, const std::string& path, engine::Vec3 pos) {
    engine::World& e = world;
    engine::GameObject* original = e.templates().load(path);
    // A missing template costs just the effect: the error is logged and the caller carries on.
    if (!original) {
        world.log().error("effect template \"" + path + "\" is missing");
        return;
    }
    e.instantiate(original, pos, {0, 0, 0});
}

void TouchEffects::TouchMagic(engine::World& world, engine::Vec3 pos) {
    spawn(world, kMagic, pos);
}

void TouchEffects::Touch(engine::World& world, engine::Vec3 pos) {
    spawn(world, kTouch1, pos);
}

void TouchEffects::Touch2(engine::World& world, engine::Vec3 pos) {
    spawn(world, kTouch2, pos);
}

}  // namespace game
