/*
 * Runs one timed routine from start: with the defaults, particles stop at 1 s and the object goes
 * at 11 s. A missing effect skips only the stop, not the removal.
 */
#include "game/objects/stop_effect.hpp"

#include "engine/engine.hpp"
#include "engine/scene/component_registry.hpp"

namespace game {

void StopEffect::start() {
    startCoroutine(run());
}

engine::Routine StopEffect::run() {
    co_await engine::waitSeconds(time);
    if (effect) effect->stop();
    co_await engine::waitSeconds(delayToDestroy);
    world()->destroy(gameObject());
}

ENGINE_COMPONENT(StopEffect) {
    type.field("effect", &StopEffect::effect)
        .field("time", &StopEffect::time)
        .field("isDestroyAfterStop", &StopEffect::isDestroyAfterStop)
        .field("delayToDestroy", &StopEffect::delayToDestroy);
}

}  // namespace game
