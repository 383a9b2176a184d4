/*
 * Finds the object named "hero" on waking and keeps its Hero_Bower; heroBow stays empty when the
 * scene has no such object.
 */
#include "game/hero/loopbg.hpp"

#include "engine/engine.hpp"
#include "engine/scene/component_registry.hpp"
#include "game/hero/fake_hero_bower.hpp"
#include "game/hero/hero_bower.hpp"

namespace game {

void loopbg::awake() {
    if (engine::GameObject* hero = world()->find("hero"))
        heroBow = hero->getComponent<Hero_Bower>();
}

ENGINE_COMPONENT(loopbg) {
    type.field("_Speed", &loopbg::_Speed).field("canshoot", &loopbg::canshoot);
}

}  // namespace game
