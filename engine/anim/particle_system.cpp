/*
 * Spawns, moves and draws many short-lived quads from one component. play starts a run by noting
 * the clock, taking a random seed and sizing the pool; each update ages the live particles, then
 * emits those due since the last one, and draw writes six vertices for each visible one. Live
 * particles fill the front of the pool, up to alive_, so a death is a swap with the last and an
 * emission an append. Run time is measured from startedAt_ on the scaled or unscaled clock. stop
 * ends emission alone, and live particles run out their lifetimes.
 */
#include "engine/anim/particle_system.hpp"

#include <algorithm>
#include <cmath>

#include "engine/platform/random.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/scene/component_registry.hpp"
#include "engine/scene/enum_codec.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/world.hpp"

namespace engine {

namespace {
constexpr std::pair<std::string_view, ParticleShape> kShapes[] = {{"Point", ParticleShape::Point},
                                                                  {"Circle", ParticleShape::Circle},
                                                                  {"Box", ParticleShape::Box}};
constexpr EnumSpelling<ParticleShape> kShape{
    .names = kShapes,
    .expected = "expected an emitter shape \"Point\", \"Circle\" or \"Box\", got "};

constexpr std::pair<std::string_view, ParticleSpace> kSpaces[] = {{"Local", ParticleSpace::Local},
                                                                  {"World", ParticleSpace::World}};
constexpr EnumSpelling<ParticleSpace> kSpace{
    .names = kSpaces, .expected = "expected a simulation space \"Local\" or \"World\", got "};
}  // namespace

template <>
struct FieldCodec<ParticleShape> : EnumCodec<ParticleShape, kShape> {};
template <>
struct FieldCodec<ParticleSpace> : EnumCodec<ParticleSpace, kSpace> {};

ENGINE_COMPONENT(ParticleSystem) {
    type.field("duration", &ParticleSystem::duration)
        .field("loop", &ParticleSystem::loop)
        .field("playOnAwake", &ParticleSystem::playOnAwake)
        .field("startLifetime", &ParticleSystem::startLifetime)
        .field("useUnscaledTime", &ParticleSystem::useUnscaledTime)
        .field("rateOverTime", &ParticleSystem::rateOverTime)
        .field("bursts", &ParticleSystem::bursts)
        .field("shape", &ParticleSystem::shape)
        .field("radius", &ParticleSystem::radius)
        .field("boxSize", &ParticleSystem::boxSize)
        .field("direction", &ParticleSystem::direction)
        .field("spread", &ParticleSystem::spread)
        .field("startSpeed", &ParticleSystem::startSpeed)
        .field("startSize", &ParticleSystem::startSize)
        .field("startRotation", &ParticleSystem::startRotation)
        .field("rotationSpeed", &ParticleSystem::rotationSpeed)
        .field("startColor", &ParticleSystem::startColor)
        .field("gravity", &ParticleSystem::gravity)
        .field("sizeOverLifetime", &ParticleSystem::sizeOverLifetime)
        .field("colorOverLifetime", &ParticleSystem::colorOverLifetime)
        .field("texture", &ParticleSystem::texture)
        .field("sortingOrder", &ParticleSystem::sortingOrder)
        .field("simulationSpace", &ParticleSystem::simulationSpace)
        .field("maxParticles", &ParticleSystem::maxParticles)
        .op("play", [](ParticleSystem& p, const nlohmann::json&) { p.play(); })
        .op("stop", [](ParticleSystem& p, const nlohmann::json&) { p.stop(); });
}

namespace {
// A hard ceiling on any pool, whatever the settings say.
constexpr int kMaxPool = 20000;
// Bursts and rate catch up at most this much time in one frame (a long stall).
constexpr double kMaxCatchUp = 1.0;

// NaN passes through std::clamp and has no defined conversion to an integer, so such settings, and
// infinite ones, are replaced before the sizing arithmetic.
float finiteOr(float v, float fallback) {
    return std::isfinite(v) ? v : fallback;
}
}  // namespace

double ParticleSystem::now() const {
    const World* w = world();
    if (!w) return 0;
    return useUnscaledTime ? w->clock().unscaledTime : w->clock().scaledTime;
}

// The top 24 bits divided by 2^24 - 1 give 0 to 1 with both ends included. Each call advances
// rng_, so the order of calls in emit decides what a seed produces.
float ParticleSystem::unit() {
    // splitmix64: small, fast and the same on every platform.
    std::uint64_t z = (rng_ += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    z ^= z >> 31;
    return static_cast<float>(z >> 40) * (1.0f / 16777215.0f);
}

// Estimates the most particles alive at once. Looping with duration 1, lifetime 2, rate 10 and a
// burst of 5, laps is 3 and want is 20 + 1 + 15 = 36. maxParticles and kMaxPool then cap it.
void ParticleSystem::allocate() {
    double life = std::max(0.0f, finiteOr(std::max(startLifetime.min, startLifetime.max), 0));
    double rate = std::max(0.0f, finiteOr(rateOverTime, 0));
    double burst = 0;
    for (Vec2 b : bursts) burst += std::max(0.0f, finiteOr(b.y, 0));
    // Bursts of earlier loops may still be alive when the next loop's come.
    double laps = loop && duration > 0 ? std::ceil(life / duration) + 1 : 1;
    double want = std::ceil(rate * life) + 1 + burst * std::min(laps, 1000.0);
    int cap = std::clamp(maxParticles, 1, kMaxPool);
    size_t n = static_cast<size_t>(std::clamp(want, 1.0, static_cast<double>(cap)));
    if (n == pool_.size()) return;
    pool_.resize(n);
    // Each slot needs six vertices, for two triangles; draw relies on this size.
    vertices_.resize(n * 6);
    alive_ = std::min(alive_, n);
}

void ParticleSystem::play(bool withChildren) {
    // Resuming moves the start: paused 3 s in and resumed at clock 10, startedAt_ becomes 7, so
    // the run goes on at 3 s.
    if (paused_) {
        paused_ = false;
        startedAt_ = now() - pausedAt_;
    } else if (!isPlaying()) {
        playing_ = true;
        startedAt_ = now();
        // -1 lies before the run, so a burst at time 0 falls inside the first half-open interval.
        emittedUntil_ = -1;
        carry_ = 0;
        rng_ = world()->service<Random>().streamSeed();
        allocate();
    }
    // Passing false keeps each child from walking its own children again.
    if (withChildren)
        for (ParticleSystem* p : gameObject()->getComponentsInChildren<ParticleSystem>(true))
            if (p != this) p->play(false);
}

void ParticleSystem::stop(bool withChildren) {
    playing_ = false;
    // Without this the next play would resume the old run instead of starting a new one.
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

void ParticleSystem::clear() {
    alive_ = 0;
}

bool ParticleSystem::isPlaying() const {
    if (!playing_ || paused_) return false;
    if (loop) return true;
    // A one-shot counts as playing until its last particle could have died: duration 2 with a
    // longest lifetime of 1.5 gives 3.5 s.
    return now() - startedAt_ < static_cast<double>(duration) + startLifetime.max;
}

float ParticleSystem::time() const {
    if (!playing_) return 0;
    double t = paused_ ? pausedAt_ : now() - startedAt_;
    if (duration <= 0) return 0;
    if (loop) return static_cast<float>(std::fmod(t, duration));
    return static_cast<float>(std::min(t, static_cast<double>(duration)));
}

void ParticleSystem::onEnable() {
    if (World* w = world()) w->service<DrawList>().add(*this, *this, &sortingOrder);
    if (playOnAwake) play(false);
}

void ParticleSystem::onDisable() {
    if (World* w = world()) w->service<DrawList>().remove(*this, sortingOrder);
    stop(false);
    // stop leaves particles alive, so clear drops them and none reappears when the component is
    // enabled again.
    clear();
}

void ParticleSystem::emit(int count) {
    // World-space particles keep the place where they were emitted; local ones are stored relative
    // to the object, and draw adds its position.
    Vec2 origin = simulationSpace == ParticleSpace::World ? transform().position().xy() : Vec2{};
    for (int i = 0; i < count && alive_ < pool_.size(); ++i) {
        Particle& p = pool_[alive_++];
        Vec2 at;
        Vec2 outward{0, 0};
        switch (shape) {
            case ParticleShape::Point:
                break;
            case ParticleShape::Circle: {
                // The square root spreads points evenly over the disc: a draw of 0.25 gives half
                // the radius, which encloses a quarter of the area.
                float a = unit() * 2 * kPi, r = radius * std::sqrt(unit());
                outward = {std::cos(a), std::sin(a)};
                at = outward * r;
                break;
            }
            case ParticleShape::Box:
                at = {(unit() - 0.5f) * boxSize.x, (unit() - 0.5f) * boxSize.y};
                break;
        }
        // direction is the middle of the spread: 90 with a spread of 30 gives 75 to 105 degrees.
        float degrees = direction + (unit() - 0.5f) * spread;
        Vec2 dir{std::cos(degrees * kDeg2Rad), std::sin(degrees * kDeg2Rad)};
        // A full circle throws its particles away from the middle.
        if (shape == ParticleShape::Circle && spread >= 360 && outward.sqrLength() > 0)
            dir = outward;
        p.position = origin + at;
        p.velocity = dir * pick(startSpeed);
        p.age = 0;
        p.lifetime = pick(startLifetime);
        p.size = pick(startSize);
        p.rotation = pick(startRotation);
        p.spin = pick(rotationSpeed);
        p.color = mix(startColor, unit());
    }
}

void ParticleSystem::update() {
    const World* w = world();
    if (!w || paused_) return;
    float dt = useUnscaledTime ? w->clock().unscaledDeltaTime : w->clock().deltaTime;
    // The negated test catches NaN as well as negative steps.
    if (!(dt >= 0) || !std::isfinite(dt)) dt = 0;

    // Age and move the live ones; the dead are swapped out.
    for (size_t i = 0; i < alive_;) {
        Particle& p = pool_[i];
        p.age += dt;
        if (!(p.age < p.lifetime)) {
            // The last live particle takes this slot, so i stays put and that particle is aged
            // next.
            p = pool_[--alive_];
            continue;
        }
        // Velocity changes before position, so the move already uses this frame's gravity.
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        p.rotation += p.spin * dt;
        ++i;
    }

    if (!playing_ || pool_.empty()) return;
    double elapsed = now() - startedAt_;
    // After a stall, emission covers at most the last second; earlier bursts are skipped.
    double from = std::max(emittedUntil_, elapsed - kMaxCatchUp);
    double until = loop ? elapsed : std::min(elapsed, static_cast<double>(duration));
    if (!(until > emittedUntil_)) return;
    int count = 0;
    if (duration > 0) {
        // Bursts whose time falls in (from, until], in every loop that interval covers.
        long first = static_cast<long>(std::floor(std::max(from, 0.0) / duration));
        // With duration 2, a burst at 0.5 and the interval (1.9, 2.6], laps 0 and 1 are tried and
        // the burst at 2.5 fires. The lap == 0 test keeps a one-shot from repeating a burst at 0
        // when until reaches duration exactly.
        long last = static_cast<long>(std::floor(until / duration));
        for (long lap = first; lap <= last && lap - first < 1000; ++lap)
            for (Vec2 b : bursts) {
                double at = lap * static_cast<double>(duration) + b.x;
                if (at > from && at <= until && (loop || lap == 0))
                    count += static_cast<int>(std::clamp(b.y, 0.0f, 1e6f));
            }
    }
    if (rateOverTime > 0 && std::isfinite(rateOverTime)) {
        // The fraction is carried over: at 25 a second and 0.1 s steps, 2.5 gives 2 particles and
        // then 3.
        carry_ += static_cast<float>((until - std::max(from, 0.0)) * rateOverTime);
        int n = static_cast<int>(std::floor(carry_));
        carry_ -= static_cast<float>(n);
        count += n;
    }
    // The next interval opens just past this point, so no burst fires twice.
    emittedUntil_ = until;
    emit(std::min<long>(count, static_cast<long>(pool_.size())));
}

void ParticleSystem::draw(Renderer& renderer, const Camera& camera) {
    if (alive_ == 0) return;
    float ppu = camera.pixelsPerUnit();
    Vec3 base = transform().position();
    Vec2 origin = simulationSpace == ParticleSpace::World ? Vec2{} : base.xy();
    // Where world point `base` lands on screen; every particle is placed from it.
    Vec2 screen0 = camera.worldToScreenPoint(base).xy();
    Rect uv(0, 0, 1, 1);
    const Texture* tex = texture ? texture->texture().get() : nullptr;
    if (tex && tex->width() > 0 && tex->height() > 0) {
        const Rect& r = texture->rect();
        float tw = static_cast<float>(tex->width()), th = static_cast<float>(tex->height());
        // The pixel rectangle becomes fractions of its texture: x = 64 in a width of 256 is 0.25.
        uv = Rect(r.x / tw, r.y / th, r.width / tw, r.height / th);
    }
    const Vec2 corners[4] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    const Vec2 uvs[4] = {
        {uv.x, uv.y}, {uv.xMax(), uv.y}, {uv.xMax(), uv.yMax()}, {uv.x, uv.yMax()}};
    const int order[6] = {0, 1, 2, 0, 2, 3};
    size_t n = 0;
    for (size_t i = 0; i < alive_; ++i) {
        const Particle& p = pool_[i];
        float t = p.lifetime > 0 ? clamp01(p.age / p.lifetime) : 1;
        float size = p.size * mix(sizeOverLifetime.x, sizeOverLifetime.y, t) * ppu;
        Color m = mix(colorOverLifetime, t);
        Color c{p.color.r * m.r, p.color.g * m.g, p.color.b * m.b, p.color.a * m.a};
        // Skipped particles write no vertices, so n may end below alive_ * 6.
        if (!(size > 0) || c.a <= 0) continue;
        // In local space base cancels out and leaves the stored offset; in world space the
        // difference is the distance from the object.
        Vec2 centre = screen0 + (origin + p.position - base.xy()) * ppu;
        // Size is folded into the cosine and sine, so one step both scales and turns each corner.
        float a = p.rotation * kDeg2Rad, cs = std::cos(a) * size, sn = std::sin(a) * size;
        for (int k : order) {
            Vec2 q = corners[k];
            vertices_[n++] = {centre + Vec2{q.x * cs - q.y * sn, q.x * sn + q.y * cs}, c, uvs[k]};
        }
    }
    renderer.drawVertices(vertices_.data(), n, tex);
}

}  // namespace engine
