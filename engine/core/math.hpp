/*
 * Small value types for vectors, colours and rotations, with a few scalar helpers. Angles go in
 * and out in degrees and become radians only inside the rotation code. Quat::euler() and
 * Quat::toEuler() are a pair that must agree on the y * x * z order, so a change to one needs the
 * same change in the other. Vec2 and Vec3 convert into each other implicitly, with z set to 0 one
 * way and dropped the other.
 */
#pragma once
#include <algorithm>
#include <cmath>

namespace engine {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    Vec2 operator-() const { return {-x, -y}; }
    Vec2 operator*(float s) const { return {x * s, y * s}; }
    Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
    Vec2& operator*=(float s) { x *= s; y *= s; return *this; }
    // Compares exactly, with no tolerance for rounding.
    bool operator==(const Vec2&) const = default;
    float length() const { return std::sqrt(x * x + y * y); }
    float sqrLength() const { return x * x + y * y; }
    Vec2 normalized() const {
        float l = length();
        // A length of 1e-5 or less gives the zero vector instead of a division by almost nothing,
        // so callers cannot count on a unit result.
        return l > 1e-5f ? Vec2{x / l, y / l} : Vec2{};
    }
    static float dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
    static float distance(Vec2 a, Vec2 b) { return (a - b).length(); }
};
inline Vec2 operator*(float s, Vec2 v) { return v * s; }

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    constexpr Vec3(Vec2 v) : x(v.x), y(v.y), z(0) {}  // NOLINT: implicit like the engines it stands for
    Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vec3 operator-() const { return {-x, -y, -z}; }
    Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vec3& operator-=(Vec3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    bool operator==(const Vec3&) const = default;
    Vec2 xy() const { return {x, y}; }
    operator Vec2() const { return {x, y}; }  // NOLINT
    float length() const { return std::sqrt(x * x + y * y + z * z); }
    Vec3 normalized() const {
        float l = length();
        return l > 1e-5f ? Vec3{x / l, y / l, z / l} : Vec3{};
    }
    static float distance(Vec3 a, Vec3 b) { return (a - b).length(); }
    static Vec3 scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // The order matters: x cross y gives (0, 0, 1), and swapping the two flips the sign.
    static Vec3 cross(Vec3 a, Vec3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
};
inline Vec3 operator*(float s, Vec3 v) { return v * s; }

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
    static Color white() { return {1, 1, 1, 1}; }
    static Color black() { return {0, 0, 0, 1}; }
    static Color clear() { return {0, 0, 0, 0}; }
};

// Rotation as a unit quaternion; Euler angles in degrees applied z, then x, then y.
struct Quat {
    float w = 1, x = 0, y = 0, z = 0;
    // The axis must have unit length, or the result is no unit quaternion. Half the angle is used:
    // 90 degrees about z gives w and z of about 0.707.
    static Quat axisAngle(Vec3 axis, float degrees) {
        float h = degrees * kDeg2Rad * 0.5f;
        float s = std::sin(h);
        return {std::cos(h), axis.x * s, axis.y * s, axis.z * s};
    }
    static Quat euler(Vec3 e) {
        return axisAngle({0, 1, 0}, e.y) * axisAngle({1, 0, 0}, e.x) * axisAngle({0, 0, 1}, e.z);
    }
    // The right factor is applied first, so a * b turns by b and then by a.
    Quat operator*(const Quat& q) const {
        return {w * q.w - x * q.x - y * q.y - z * q.z, w * q.x + x * q.w + y * q.z - z * q.y,
                w * q.y - x * q.z + y * q.w + z * q.x, w * q.z + x * q.y - y * q.x + z * q.w};
    }
    // Flipping the vector part gives the inverse only at unit length.
    Quat inverse() const { return {w, -x, -y, -z}; }
    Vec3 rotate(Vec3 v) const {
        Vec3 u{x, y, z};
        // A shorter form of q * v * inverse(q), valid for unit quaternions. For 90 degrees about z
        // and v = (1, 0, 0), t is about (0, 1.414, 0); t * w adds (0, 1, 0) and the last cross
        // product adds (-1, 0, 0), giving (0, 1, 0).
        Vec3 t = Vec3::cross(u, v) * 2.0f;
        return v + t * w + Vec3::cross(u, t);
    }
    Vec3 toEuler() const;  // degrees, each in [0, 360)
};

inline float repeatAngle(float degrees) {
    float r = std::fmod(degrees, 360.0f);
    if (r < 0) r += 360.0f;
    // A tiny negative angle plus 360 can round to exactly 360, which this brings back to 0. An
    // ordinary one such as -90 is already 270.
    if (r >= 360.0f) r -= 360.0f;
    return r;
}

inline Vec3 Quat::toEuler() const {
    // Inverse of y * x * z composition.
    float sinx = 2.0f * (w * x - y * z);
    // Rounding can push the value just past 1, where asin would return NaN.
    sinx = std::clamp(sinx, -1.0f, 1.0f);
    float ex = std::asin(sinx);
    float ey, ez;
    // Beyond about 89.2 degrees of x either way, the y and z turns share nearly one axis and
    // cannot be told apart. z is then set to 0 and y takes up both: (90, 30, 10) comes back as
    // (90, 20, 0), the same rotation.
    if (std::fabs(sinx) < 0.9999f) {
        ey = std::atan2(2.0f * (x * z + w * y), 1.0f - 2.0f * (x * x + y * y));
        ez = std::atan2(2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z));
    } else {
        ey = std::atan2(-2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z));
        ez = 0;
    }
    return {repeatAngle(ex * kRad2Deg), repeatAngle(ey * kRad2Deg), repeatAngle(ez * kRad2Deg)};
}

// t is not clamped, so values outside 0 to 1 extrapolate: lerp(0, 10, 1.5) is 15.
inline float lerp(float a, float b, float t) { return a + (b - a) * t; }
inline float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

}  // namespace engine
