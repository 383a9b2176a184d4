/*
 * Slows time and widens the camera view once moveComplete() is called. The coroutine receives the
 * camera as a Ref, because the camera may vanish between its waits.
 */
#include "game/level/camera_zoom.hpp"

#include "engine/scene/component_registry.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/world.hpp"
#include "engine/time/time.hpp"

namespace game {

void CameraZoom::awake() {
    // The first instance to wake keeps the slot; a later one leaves it as it is.
    if (!instane(*world())) instane(*world()) = this;
}

void CameraZoom::moveComplete() {
    world()->time().setTimeScale(kTimeScale);
    startCoroutine(zoom(getComponent<engine::Camera>()));
}

engine::Routine CameraZoom::zoom(engine::Ref<engine::Camera> camera) {
    co_await engine::waitSeconds(0.2);
    for (int i = 0; i < kSteps; ++i) {
        co_await engine::waitSeconds(kStepSeconds);
        // From size 1 the limit of 3 is met after about 134 steps of 0.015; the remaining steps
        // change nothing.
        if (camera && camera->orthographicSize < kMaxSize) {
            camera->orthographicSize += kStepSize;
            // Widen upward: the bottom edge, where the ground is, stays (no sky below it).
            engine::Vec3 p = camera->transform().position();
            camera->transform().setPosition({p.x, p.y + kStepSize, p.z});
        }
    }
}

ENGINE_COMPONENT(CameraZoom) {
    type.op("moveComplete", &CameraZoom::moveComplete).op("zoomTo", &CameraZoom::zoomTo);
}

}  // namespace game
