#include "engine/anim/particle_system.hpp"

#include <cmath>

#include "engine/scene/component_registry.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/world.hpp"
#include "engine/time/time.hpp"

namespace engine {

ENGINE_COMPONENT(ParticleSystem) {
    type.field("duration", &ParticleSystem::duration)
        .field("loop", &ParticleSystem::loop)
        .field("playOnAwake", &ParticleSystem::playOnAwake)
        .field("startLifetime", &ParticleSystem::startLifetime)
        .field("useUnscaledTime", &ParticleSystem::useUnscaledTime)
        .op("play", [](ParticleSystem& p, const nlohmann::json&) { p.play(); })
        .op("stop", [](ParticleSystem& p, const nlohmann::json&) { p.stop(); });
}

double ParticleSystem::now() const {
    return useUnscaledTime ? world()->time().unscaledTime() : world()->time().time();
}

void ParticleSystem::play(bool withChildren) {
    if (paused_) {
        paused_ = false;
        startedAt_ = now() - pausedAt_;
    } else if (!isPlaying()) {
        playing_ = true;
        startedAt_ = now();
    }
    if (withChildren)
        for (ParticleSystem* p : gameObject()->getComponentsInChildren<ParticleSystem>(true))
            if (p != this) p->play(false);
}

void ParticleSystem::stop(bool withChildren) {
    playing_ = false;
    paused_ = false;
    if (withChildren)
        for (ParticleSystem* p : gameObject()->getComponentsInChildren<ParticleSystem>(true))
            if (p != this) p->stop(false);
}

void ParticleSystem::pause() {
    if (!isPlaying()) return;
    pausedAt_ = now() - startedAt_;
    paused_ = true;
}

bool ParticleSystem::isPlaying() const {
    if (!playing_ || paused_) return false;
    if (loop) return true;
    return now() - startedAt_ < static_cast<double>(duration) + startLifetime;
}

float ParticleSystem::time() const {
    if (!playing_) return 0;
    double t = paused_ ? pausedAt_ : now() - startedAt_;
    if (duration <= 0) return 0;
    if (loop) return static_cast<float>(std::fmod(t, duration));
    return static_cast<float>(std::min(t, static_cast<double>(duration)));
}

void ParticleSystem::onEnable() {
    if (playOnAwake) play(false);
}

void ParticleSystem::onDisable() {
    stop(false);
}

}  // namespace engine
