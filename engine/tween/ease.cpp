/*
 * Turns a progress fraction into an eased one and maps curves to and from their names. Most
 * families define only the "in" curve; out() and inOut() derive the other two by mirroring it.
 * Bounce starts from its "out" form instead, and the in-out forms of back and elastic have
 * formulas of their own. One name table serves lookups in both directions and the field reader.
 */
#include "engine/tween/ease.hpp"

#include <cmath>

#include "engine/core/math.hpp"
#include "engine/scene/enum_codec.hpp"

namespace engine {
namespace {
constexpr std::pair<std::string_view, Ease> kNames[] = {
    {"Linear", Ease::Linear},
    {"InSine", Ease::InSine},
    {"OutSine", Ease::OutSine},
    {"InOutSine", Ease::InOutSine},
    {"InQuad", Ease::InQuad},
    {"OutQuad", Ease::OutQuad},
    {"InOutQuad", Ease::InOutQuad},
    {"InCubic", Ease::InCubic},
    {"OutCubic", Ease::OutCubic},
    {"InOutCubic", Ease::InOutCubic},
    {"InQuart", Ease::InQuart},
    {"OutQuart", Ease::OutQuart},
    {"InOutQuart", Ease::InOutQuart},
    {"InQuint", Ease::InQuint},
    {"OutQuint", Ease::OutQuint},
    {"InOutQuint", Ease::InOutQuint},
    {"InExpo", Ease::InExpo},
    {"OutExpo", Ease::OutExpo},
    {"InOutExpo", Ease::InOutExpo},
    {"InCirc", Ease::InCirc},
    {"OutCirc", Ease::OutCirc},
    {"InOutCirc", Ease::InOutCirc},
    {"InElastic", Ease::InElastic},
    {"OutElastic", Ease::OutElastic},
    {"InOutElastic", Ease::InOutElastic},
    {"InBack", Ease::InBack},
    {"OutBack", Ease::OutBack},
    {"InOutBack", Ease::InOutBack},
    {"InBounce", Ease::InBounce},
    {"OutBounce", Ease::OutBounce},
    {"InOutBounce", Ease::InOutBounce},
};
constexpr EnumSpelling<Ease> kSpelling{
    .names = kNames, .numbers = EnumNumbers::Whole, .expected = "unknown ease "};

// Sets how far the back curves overshoot: with this value inBack() dips to about -0.1 near t =
// 0.42.
constexpr float kBack = 1.70158f;

// Four parabolas that meet at height 1, with low points at 0, 0.75, 0.9375 and 0.984375. For t =
// 0.5 the second applies: t becomes about -0.045, giving 0.0156 + 0.75 = 0.7656.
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
    // The power alone would give about 0.001 at 0, so the start is set to exactly 0.
    return t <= 0 ? 0 : std::pow(2.0f, 10 * t - 10);
}
float inCirc(float t) {
    // The max keeps a t slightly above 1 from giving the square root of a negative number, which
    // is NaN.
    return 1 - std::sqrt(std::max(0.0f, 1 - t * t));
}
float inBack(float t) {
    return (kBack + 1) * t * t * t - kBack * t * t;
}
float inBounce(float t) {
    return 1 - outBounce(1 - t);
}
float inElastic(float t) {
    // The formula gives about -0.0005 at 0, so both ends are fixed by hand.
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    return -std::pow(2.0f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * (2 * kPi / 3));
}
// Runs the curve backwards and upside down: with inQuad, 0.25 gives 1 - 0.75 * 0.75 = 0.4375.
float out(float t, float (*in)(float)) {
    return 1 - in(1 - t);
}
float inOutBack(float t) {
    // inOut() would halve the overshoot to 0.05. The larger factor dips to about -0.2 before
    // halving, which keeps it near 0.1. Both halves reach 0.5 in the middle.
    constexpr float c = kBack * 1.525f;
    float u = 2 * t;
    if (t < 0.5f) return u * u * ((c + 1) * u - c) / 2;
    u -= 2;
    return (u * u * ((c + 1) * u + c) + 2) / 2;
}
float inOutElastic(float t) {
    // At t = 0.5 the sine is -1, so both branches give 0.5 and the curve has no jump.
    constexpr float c = 2 * kPi / 4.5f;
    float s = std::sin((20 * t - 11.125f) * c);
    if (t < 0.5f) return -std::pow(2.0f, 20 * t - 10) * s / 2;
    return std::pow(2.0f, -20 * t + 10) * s / 2 + 1;
}
}  // namespace

float evaluateEase(Ease ease, float t) {
    // The ends are exact for each curve, and progress outside the range is clamped, so a finished
    // tween lands on its end value.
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
    // Reached only by a value that is not one of the enumerators, such as a cast number; it acts
    // as Linear.
    return t;
}

// On an unknown name `out` is left untouched, so a caller can set its fallback beforehand.
bool easeFromName(const std::string& name, Ease& out) {
    for (const auto& [n, ease] : kNames)
        if (name == n) {
            out = ease;
            return true;
        }
    return false;
}

std::string easeName(Ease ease) {
    for (const auto& [n, e] : kNames)
        if (e == ease) return std::string(n);
    // A value not in the table gets the name of the curve evaluateEase() falls back to.
    return "Linear";
}

bool FieldCodec<Ease>::read(Ease& v, const nlohmann::json& j, LoadContext& ctx) {
    return readEnum(v, j, ctx, kSpelling);
}

}  // namespace engine
