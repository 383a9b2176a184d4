#pragma once

namespace engine {

// The clock values in seconds, advanced by the engine's frame.
struct Clock {
    double scaledTime = 0;
    double unscaledTime = 0;
    double fixedTime = 0;
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    long frame = 0;
    double levelLoadTime = 0;
    double accumulator = 0;
    bool inFixed = false;
};

// A world's clock as code reads it (`world()->time()`), in seconds. Scaled time stops at time
// scale 0; real time never does.
class Time {
  public:
    explicit Time(Clock& clock) : clock_(clock) {}

    static constexpr float kFixedDeltaTime = 0.02f;
    static constexpr double kMaxDeltaTime = 1.0 / 3.0;

    // Scaled frame delta (the fixed step inside fixed hooks).
    float deltaTime() const { return clock_.inFixed ? kFixedDeltaTime : clock_.deltaTime; }
    float unscaledDeltaTime() const { return clock_.unscaledDeltaTime; }
    static float fixedDeltaTime() { return kFixedDeltaTime; }
    double time() const { return clock_.scaledTime; }
    double unscaledTime() const { return clock_.unscaledTime; }
    double realtimeSinceStartup() const { return unscaledTime(); }
    double timeSinceLevelLoad() const { return clock_.scaledTime - clock_.levelLoadTime; }
    float timeScale() const { return clock_.timeScale; }
    void setTimeScale(float scale) { clock_.timeScale = scale < 0 ? 0 : scale; }
    long frameCount() const { return clock_.frame; }
    bool inFixedStep() const { return clock_.inFixed; }

  private:
    Clock& clock_;
};

}  // namespace engine
