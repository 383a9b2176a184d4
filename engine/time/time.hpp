#pragma once

namespace engine {

struct Clock;

// The clock handed over by the running engine, in seconds. Scaled time stops at time scale 0;
// real time never does.
class Time {
public:
    // The clock read from now on (null: a stopped clock at zero); returns the previous one.
    static Clock* useClock(Clock* clock);

    static constexpr float kFixedDeltaTime = 0.02f;
    static constexpr double kMaxDeltaTime = 1.0 / 3.0;

    // Scaled frame delta (the fixed step inside fixed hooks).
    static float deltaTime();
    static float unscaledDeltaTime();
    static float fixedDeltaTime() { return kFixedDeltaTime; }
    static double time();
    static double unscaledTime();
    static double realtimeSinceStartup() { return unscaledTime(); }
    static double timeSinceLevelLoad();
    static float timeScale();
    static void setTimeScale(float scale);
    static long frameCount();
    static bool inFixedStep();
};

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

}  // namespace engine
