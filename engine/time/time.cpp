/*
 * Static readings and the time scale go through the clock last given to useClock(), which is not
 * owned, or through a built-in idle one when there is none.
 */
#include "engine/time/time.hpp"

namespace engine {
namespace {
Clock idle;
Clock* current = nullptr;
Clock& clock() {
    return current ? *current : idle;
}
}  // namespace

Clock* Time::useClock(Clock* c) {
    Clock* previous = current;
    current = c;
    return previous;
}

float Time::deltaTime() {
    // Fixed hooks see the constant step whatever the frame's length or time scale.
    return clock().inFixed ? kFixedDeltaTime : clock().deltaTime;
}
float Time::unscaledDeltaTime() {
    return clock().unscaledDeltaTime;
}
double Time::time() {
    return clock().scaledTime;
}
double Time::unscaledTime() {
    return clock().unscaledTime;
}
double Time::timeSinceLevelLoad() {
    return clock().scaledTime - clock().levelLoadTime;
}
float Time::timeScale() {
    return clock().timeScale;
}
void Time::setTimeScale(float scale) {
    // Negative scales become 0, so scaled time can stop but not be set to run backwards.
    clock().timeScale = scale < 0 ? 0 : scale;
}
long Time::frameCount() {
    return clock().frame;
}
bool Time::inFixedStep() {
    return clock().inFixed;
}

}  // namespace engine
