#pragma once
#include "engine/render/camera.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"
#include "engine/time/routine.hpp"
#include "game/core/game_state.hpp"

namespace game {

// The slow-motion zoom-out at a level's end: time scale 0.3 and the view widened in small
// steps until its size reaches 3, its bottom edge kept. Started from scene data through
// moveComplete.
class CameraZoom : public engine::Component {
  public:
    static engine::Ref<CameraZoom>& instane(engine::World& w) {
        return GameState::of(w).cameraZoom;
    }

    static constexpr float kTimeScale = 0.3f;
    static constexpr int kSteps = 150;
    static constexpr float kStepSeconds = 0.01f;
    static constexpr float kStepSize = 0.015f;
    static constexpr float kMaxSize = 3.0f;

    void moveComplete();
    void zoomTo(float target) { (void)target; }

    void awake() override;

  private:
    engine::Routine zoom(engine::Ref<engine::Camera> camera);
};

}  // namespace game
