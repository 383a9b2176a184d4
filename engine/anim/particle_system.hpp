#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/anim/value_range.hpp"
#include "engine/core/math.hpp"
#include "engine/render/drawable.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/sprite.hpp"
#include "engine/scene/component.hpp"

namespace engine {

enum class ParticleShape { Point, Circle, Box };
enum class ParticleSpace { Local, World };

// A particle effect: it emits for `duration` seconds (then its last particles live out their
// lifetime), or on and on when looping, and draws its live particles among the sprites by
// `sortingOrder` in one batched call. Play and stop reach the particle systems of the children
// too; stop ends emission and lets the live particles finish, clear removes them.
//
// Particles are born in the emitter's `shape` at the object's position (its rotation and scale
// are not applied: effects are cloned turned about x), move at `startSpeed` towards `direction`
// (degrees, 90 is up) spread over `spread` degrees (outward from the centre for a full circle),
// fall by `gravity` (world units/s²) and turn at `rotationSpeed` (degrees/s). Size and colour
// are the start values times `sizeOverLifetime` and `colorOverLifetime`, from birth to death.
// In Local space they follow the object; in World space they stay where they were born.
//
// The pool is fixed each time the system starts playing, sized from the rate, bursts and lifetime
// (at most `maxParticles`): a frame allocates nothing. Each system draws from a generator of
// its own, seeded at play from the run's random source, so a seeded run shows the same frames.
class ParticleSystem : public Component, public Drawable {
  public:
    float duration = 5;
    bool loop = true;
    bool playOnAwake = true;
    ValueRange<float> startLifetime{0};
    bool useUnscaledTime = false;

    float rateOverTime = 0;    // particles per second while emitting
    std::vector<Vec2> bursts;  // [seconds into the loop, count]
    ParticleShape shape = ParticleShape::Point;
    float radius = 0.2f;       // Circle
    Vec2 boxSize{0.4f, 0.4f};  // Box
    float direction = 90;
    float spread = 360;
    ValueRange<float> startSpeed{1};
    ValueRange<float> startSize{0.1f};
    ValueRange<float> startRotation{0};
    ValueRange<float> rotationSpeed{0};
    ValueRange<Color> startColor{Color::white()};
    Vec2 gravity{0, 0};
    Vec2 sizeOverLifetime{1, 1};                          // factor at birth, at death
    ValueRange<Color> colorOverLifetime{Color::white()};  // multiplier at birth, at death
    std::shared_ptr<Sprite> texture;                      // none: solid squares
    int sortingOrder = 0;
    ParticleSpace simulationSpace = ParticleSpace::Local;
    int maxParticles = 1000;

    void play(bool withChildren = true);
    void stop(bool withChildren = true);
    void pause();
    void clear();
    bool isPlaying() const;
    bool isStopped() const { return !isPlaying() && !paused_; }
    bool isPaused() const { return paused_; }
    // Seconds since play, within the current loop.
    float time() const;
    // Particles alive now, and the most the pool holds.
    int particleCount() const { return static_cast<int>(alive_); }
    int capacity() const { return static_cast<int>(pool_.size()); }

    void onEnable() override;
    void onDisable() override;
    void update() override;
    void draw(Renderer& renderer, const Camera& camera) override;

  private:
    struct Particle {
        Vec2 position, velocity;
        float age, lifetime, size, rotation, spin;
        Color color;
    };
    double now() const;
    void allocate();
    void emit(int count);
    float unit();  // in [0, 1]
    float pick(const ValueRange<float>& r) { return mix(r, unit()); }

    bool playing_ = false;
    bool paused_ = false;
    double startedAt_ = 0;
    double pausedAt_ = 0;
    double emittedUntil_ = -1;  // seconds since play already emitted for
    float carry_ = 0;           // part of a particle owed by the rate
    std::uint64_t rng_ = 1;
    std::vector<Particle> pool_;
    size_t alive_ = 0;
    std::vector<Renderer::Vertex> vertices_;
};

}  // namespace engine
