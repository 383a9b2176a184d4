/*
 * Maps a tween's linear fraction to an eased one and converts curves to and from names and JSON.
 * Most families are written once as an "in" curve, from which out() and inOut() derive the others
 * by mirroring. Bounce starts from its out form instead, and the in-out forms of back and elastic
 * have formulas of their own. evaluateEase() pins both ends, so a finished tween lands exactly on
 * its target.
 */
#include "engine/tween/ease.hpp"

#include <array>
#include <cmath>

#include "engine/core/math.hpp"

namespace engine {
namespace {
// Indexed by the enum's value, so the order must match Ease: index 5 is "OutQuad", as is
// Ease::OutQuad. A curve added to one must be added to the other at the same place.
constexpr std::array<const char*, 31> kNames = {
    "Linear",    "InSine",     "OutSine",    "InOutSine",    "InQuad",    "OutQuad",    "InOutQuad",
    "InCubic",   "OutCubic",   "InOutCubic", "InQuart",      "OutQuart",  "InOutQuart", "InQuint",
    "OutQuint",  "InOutQuint", "InExpo",     "OutExpo",      "InOutExpo", "InCirc",     "OutCirc",
    "InOutCirc", "InElastic",  "OutElastic", "InOutElastic", "InBack",    "OutBack",    "InOutBack",
    "InBounce",  "OutBounce",  "InOutBounce"};

// Sets the depth of the overshoot: inBack falls to about -0.1 near t = 0.42 before rising to 1.
constexpr float kBack = 1.70158f;

// Four parabolas that meet at 1, the floor hit by the bounce. Each shift centres its arc: between
// 1/d and 2/d the low point is at 1.5/d, where the value is 0.75, and later arcs dip less.
float outBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float inOut(float t, float (*in)(float)) {
    return t < 0.5f ? in(t * 2) / 2 : 1 - in((1 - t) * 2) / 2;
}

float inSine(float t) {
    return 1 - std::cos(t * kPi / 2);
}
float inQuad(float t) {
    return t * t;
}
float inCubic(float t) {
    return t * t * t;
}
float inQuart(float t) {
    return t * t * t * t;
}
float inQuint(float t) {
    return t * t * t * t * t;
}
float inExpo(float t) {
    // The formula alone gives 2^-10, about 0.001, at t = 0.
    return t <= 0 ? 0 : std::pow(2.0f, 10 * t - 10);
}
float inCirc(float t) {
    // The max keeps a rounding error near t = 1 from reaching sqrt as a negative number.
    return 1 - std::sqrt(std::max(0.0f, 1 - t * t));
}
float inBack(float t) {
    return (kBack + 1) * t * t * t - kBack * t * t;
}
float inBounce(float t) {
    return 1 - outBounce(1 - t);
}
float inElastic(float t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    // A sine with a period of 0.3 in t, growing with the power of two; its phase makes it reach 1
    // at t = 1.
    return -std::pow(2.0f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * (2 * kPi / 3));
}
// Mirrors an "in" curve in both axes: with inQuad, t = 0.25 gives 1 - 0.75 * 0.75 = 0.4375.
float out(float t, float (*in)(float)) {
    return 1 - in(1 - t);
}
float inOutBack(float t) {
    // A larger overshoot than inBack's, which is why inOut() isn't used. Both halves still give
    // 0.5 at t = 0.5.
    constexpr float c = kBack * 1.525f;
    float u = 2 * t;
    if (t < 0.5f) return u * u * ((c + 1) * u - c) / 2;
    u -= 2;
    return (u * u * ((c + 1) * u + c) + 2) / 2;
}
float inOutElastic(float t) {
    // The period is 0.225 in t, where inOut() over inElastic would give 0.15. The sine is -1 at t
    // = 0.5, so both halves meet at 0.5.
    constexpr float c = 2 * kPi / 4.5f;
    float s = std::sin((20 * t - 11.125f) * c);
    if (t < 0.5f) return -std::pow(2.0f, 20 * t - 10) * s / 2;
    return std::pow(2.0f, -20 * t + 10) * s / 2 + 1;
}
}  // namespace

float evaluateEase(Ease ease, float t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return inSine(t);
        case Ease::OutSine:
            return out(t, inSine);
        case Ease::InOutSine:
            return inOut(t, inSine);
        case Ease::InQuad:
            return inQuad(t);
        case Ease::OutQuad:
            return out(t, inQuad);
        case Ease::InOutQuad:
            return inOut(t, inQuad);
        case Ease::InCubic:
            return inCubic(t);
        case Ease::OutCubic:
            return out(t, inCubic);
        case Ease::InOutCubic:
            return inOut(t, inCubic);
        case Ease::InQuart:
            return inQuart(t);
        case Ease::OutQuart:
            return out(t, inQuart);
        case Ease::InOutQuart:
            return inOut(t, inQuart);
        case Ease::InQuint:
            return inQuint(t);
        case Ease::OutQuint:
            return out(t, inQuint);
        case Ease::InOutQuint:
            return inOut(t, inQuint);
        case Ease::InExpo:
            return inExpo(t);
        case Ease::OutExpo:
            return out(t, inExpo);
        case Ease::InOutExpo:
            return inOut(t, inExpo);
        case Ease::InCirc:
            return inCirc(t);
        case Ease::OutCirc:
            return out(t, inCirc);
        case Ease::InOutCirc:
            return inOut(t, inCirc);
        case Ease::InElastic:
            return inElastic(t);
        case Ease::OutElastic:
            return out(t, inElastic);
        case Ease::InOutElastic:
            return inOutElastic(t);
        case Ease::InBack:
            return inBack(t);
        case Ease::OutBack:
            return out(t, inBack);
        case Ease::InOutBack:
            return inOutBack(t);
        case Ease::InBounce:
            return inBounce(t);
        case Ease::OutBounce:
            return outBounce(t);
        case Ease::InOutBounce:
            return inOut(t, inBounce);
    }
    // Reached only by a value outside the enum, which is treated as linear; easeName() falls back
    // the same way.
    return t;
}

bool easeFromName(const std::string& name, Ease& out) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (name == kNames[i]) {
            out = static_cast<Ease>(i);
            return true;
        }
    return false;
}

std::string easeName(Ease ease) {
    auto i = static_cast<size_t>(ease);
    return i < kNames.size() ? kNames[i] : "Linear";
}

// Takes a name or an index into the names. On failure it reports the value and leaves v as it was.
bool FieldCodec<Ease>::read(Ease& v, const nlohmann::json& j, LoadContext& ctx) {
    if (j.is_string() && easeFromName(j.get<std::string>(), v)) return true;
    // The range is checked at full width, before the narrowing to int.
    if (j.is_number_integer() && j.get<long long>() >= 0 &&
        j.get<long long>() < static_cast<long long>(kNames.size())) {
        v = static_cast<Ease>(j.get<int>());
        return true;
    }
    ctx.error("unknown ease " + j.dump());
    return false;
}

}  // namespace engine
