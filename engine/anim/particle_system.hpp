#pragma once
#include "engine/scene/component.hpp"

namespace engine {

// A particle effect as far as the game can tell: it plays for `duration` seconds (then its
// last particles live `startLifetime` more), or on and on when looping. Nothing is drawn.
// Play and stop reach the particle systems of the children too.
class ParticleSystem : public Component {
  public:
    float duration = 5;
    bool loop = true;
    bool playOnAwake = true;
    float startLifetime = 0;
    bool useUnscaledTime = false;

    void play(bool withChildren = true);
    void stop(bool withChildren = true);
    void pause();
    void clear() {}
    bool isPlaying() const;
    bool isStopped() const { return !isPlaying() && !paused_; }
    bool isPaused() const { return paused_; }
    // Seconds since play, within the current loop.
    float time() const;

    void onEnable() override;
    void onDisable() override;

  private:
    double now() const;
    bool playing_ = false;
    bool paused_ = false;
    double startedAt_ = 0;
    double pausedAt_ = 0;
};

}  // namespace engine
