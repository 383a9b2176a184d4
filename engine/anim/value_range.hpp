#pragma once
#include <nlohmann/json.hpp>

#include "engine/core/math.hpp"
#include "engine/scene/field_codec.hpp"

namespace engine {

// A value picked between two ends (a particle's lifetime, speed, size, colour...). In scene
// data either one value, both ends alike, or [min, max].
template <class T>
struct ValueRange {
    T min{}, max{};
    ValueRange() = default;
    ValueRange(T v) : min(v), max(v) {}  // NOLINT: one value reads as both ends
    ValueRange(T a, T b) : min(a), max(b) {}
    bool operator==(const ValueRange&) const = default;
};

inline float mix(float a, float b, float t) {
    return a + (b - a) * t;
}
inline Color mix(Color a, Color b, float t) {
    return {mix(a.r, b.r, t), mix(a.g, b.g, t), mix(a.b, b.b, t), mix(a.a, b.a, t)};
}
template <class T>
T mix(const ValueRange<T>& r, float t) {
    return mix(r.min, r.max, t);
}

template <class T>
struct FieldCodec<ValueRange<T>> {
    static bool read(ValueRange<T>& v, const nlohmann::json& j, LoadContext& ctx) {
        // A pair of values; a colour's own [r, g, b, a] is one value.
        bool pair =
            j.is_array() && j.size() == 2 && (std::is_same_v<T, float> || !j[0].is_number());
        if (!pair) {
            T one = v.min;
            if (!FieldCodec<T>::read(one, j, ctx)) return false;
            v = ValueRange<T>(one);
            return true;
        }
        ValueRange<T> r = v;
        if (!FieldCodec<T>::read(r.min, j[0], ctx) || !FieldCodec<T>::read(r.max, j[1], ctx))
            return false;
        v = r;
        return true;
    }
    static void remap(ValueRange<T>&, const RemapTable&) {}
};

}  // namespace engine
