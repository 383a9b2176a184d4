#include "engine/time/time.hpp"

#include "engine/engine.hpp"

namespace engine {
namespace {
Clock& clock() { return Engine::get().clock(); }
}  // namespace

float Time::deltaTime() { return clock().inFixed ? kFixedDeltaTime : clock().deltaTime; }
float Time::unscaledDeltaTime() { return clock().unscaledDeltaTime; }
double Time::time() { return clock().scaledTime; }
double Time::unscaledTime() { return clock().unscaledTime; }
double Time::timeSinceLevelLoad() { return clock().scaledTime - clock().levelLoadTime; }
float Time::timeScale() { return clock().timeScale; }
void Time::setTimeScale(float scale) { clock().timeScale = scale < 0 ? 0 : scale; }
long Time::frameCount() { return clock().frame; }
bool Time::inFixedStep() { return clock().inFixed; }

}  // namespace engine
