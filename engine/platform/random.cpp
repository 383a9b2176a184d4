#include "engine/platform/random.hpp"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <deque>
#include <optional>
#include <random>

namespace engine {
namespace {
// Scripted values are returned as given; only values beyond float's range are pinned to it.
float asFloat(double v) {
    if (std::isfinite(v)) v = std::clamp(v, -double(FLT_MAX), double(FLT_MAX));
    return static_cast<float>(v);
}

}  // namespace

std::optional<double> Random::nextScripted() {
    if (scripted_.empty()) return std::nullopt;
    double v = scripted_.front();
    scripted_.pop_front();
    return v;
}

// Uniform in [0, 1] from the top 53 bits; our own mapping keeps a seed's sequence the same
// whatever the standard library's distributions do.
double Random::unitInclusive() {
    return static_cast<double>(engine_() >> 11) * (1.0 / 9007199254740991.0);
}

void Random::seed(std::uint64_t value) {
    engine_.seed(value);
    streams_.seed(value ^ 0x9e3779b97f4a7c15ull);
}

std::uint64_t Random::streamSeed() {
    return streams_();
}

int Random::range(int min, int max) {
    if (auto v = nextScripted()) {
        if (max <= min || std::isnan(*v)) return min;
        double clamped =
            std::clamp(std::floor(*v), static_cast<double>(min), static_cast<double>(max) - 1.0);
        return static_cast<int>(clamped);
    }
    std::uint64_t draw = engine_();
    if (max <= min) return min;
    const std::uint64_t span =
        static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - static_cast<std::int64_t>(min));
    // Reject the few lowest draws that would make some results more likely than others.
    const std::uint64_t threshold = (0 - span) % span;
    while (draw < threshold) draw = engine_();
    return static_cast<int>(static_cast<std::int64_t>(min) +
                            static_cast<std::int64_t>(draw % span));
}

float Random::range(float min, float max) {
    std::optional<double> v = nextScripted();
    const double unit = v ? *v : unitInclusive();
    if (!(max > min)) return min;
    if (v) return asFloat(*v);
    // In double so that wide ranges (-FLT_MAX..FLT_MAX) do not overflow.
    double d = static_cast<double>(min) + (static_cast<double>(max) - min) * unit;
    if (!std::isfinite(d)) return min;
    return std::clamp(static_cast<float>(d), min, max);
}

float Random::value() {
    if (auto v = nextScripted()) return asFloat(*v);
    return static_cast<float>(unitInclusive());
}

}  // namespace engine
