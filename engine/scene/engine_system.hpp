#pragma once

namespace engine {

// A service driven by the frame (input, physics, UI, tweens, audio, rendering). Each type
// registers with SystemRegistry under its own entry of SystemOrder; every world gets one
// instance, made when the engine starts and dropped with the world. Within each step of
// `Engine::frame` the systems run in that order. All times are in seconds.
class EngineSystem {
  public:
    virtual ~EngineSystem() = default;
    // Step "input": the frame's input snapshot, before anything reads it.
    virtual void beginFrame() {}
    // Step "physics", once per fixed step, after the fixed hooks; `fixedDt` is the step length.
    virtual void physicsStep(float fixedDt) { (void)fixedDt; }
    // Step "ui": pointer over widgets, clicks and bound operations.
    virtual void uiDispatch() {}
    // Step "tweens", after the routines: `scaledDt` is the frame's delta times the time scale
    // (0 while paused), `realDt` the real time the frame took.
    virtual void afterUpdate(float scaledDt, float realDt) {
        (void)scaledDt;
        (void)realDt;
    }
    // Step "render": draw the frame.
    virtual void render() {}
    // Step "cleanup", after the destroyed objects were freed and a pending scene switch ran.
    virtual void endFrame() {}
    // The old scene was torn down (a switch or an unload): drop what pointed into it.
    virtual void sceneUnloaded() {}
};

}  // namespace engine
