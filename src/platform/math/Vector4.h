// Four-component float vector: homogeneous points, matrix columns, shader parameters.
// Plain value, any thread.
#pragma once

#include "platform/math/Vector3.h"

#include <cmath>

namespace platform {

// Holds four floats and treats them alike in all its arithmetic, w included, so any special
// meaning of w is left to the caller. Vector3 values come in through the constructor that takes a
// separate w and go out through ToVector3. Operations return new values; an existing vector
// changes only by assignment, through its fields or through the reference from operator[].
struct Vector4 {
    float x = 0;
    float y = 0;
    float z = 0;
    float w = 0;

    constexpr Vector4() = default;
    constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    // By the usual homogeneous convention w is 1 for a point, which a translation moves, and 0 for
    // a direction, which it leaves alone.
    constexpr Vector4(Vector3 v, float w_) : x(v.x), y(v.y), z(v.z), w(w_) {}

    static constexpr Vector4 zero() { return {0, 0, 0, 0}; }
    static constexpr Vector4 one() { return {1, 1, 1, 1}; }

    // After a perspective projection the caller divides by w first: (2, 4, 6, 2) comes back as (2,
    // 4, 6), not (1, 2, 3).
    constexpr Vector3 ToVector3() const { return {x, y, z}; } // drops w, no divide

    // Returns a reference, so v[3] = 1 writes w. The index must be 0 to 3; the assert checks this
    // only in builds without NDEBUG.
    constexpr float& operator[](int i) {
        assert(i >= 0 && i < 4);
        return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w));
    }
    constexpr float operator[](int i) const {
        assert(i >= 0 && i < 4);
        return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w));
    }

    // w counts toward the length: (3, 4, 0, 1) gives 26, not 25.
    constexpr float SqrMagnitude() const { return x * x + y * y + z * z + w * w; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    Vector4 Normalized() const {
        float m = Magnitude();
        // Divides w as well, so the xyz part has unit length only when w is 0.
        return m > 1e-5f ? Vector4(x / m, y / m, z / m, w / m) : zero();
    }

    static constexpr float Dot(Vector4 a, Vector4 b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    static constexpr Vector4 LerpUnclamped(Vector4 a, Vector4 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
    }
    static constexpr Vector4 Lerp(Vector4 a, Vector4 b, float t) {
        return LerpUnclamped(a, b, t < 0 ? 0 : (t > 1 ? 1 : t));
    }
    static constexpr Vector4 Scale(Vector4 a, Vector4 b) { return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w}; }

    constexpr Vector4 operator-() const { return {-x, -y, -z, -w}; }
};

constexpr Vector4 operator+(Vector4 a, Vector4 b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
constexpr Vector4 operator-(Vector4 a, Vector4 b) { return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }
constexpr Vector4 operator*(Vector4 a, float s) { return {a.x * s, a.y * s, a.z * s, a.w * s}; }
constexpr Vector4 operator*(float s, Vector4 a) { return {a.x * s, a.y * s, a.z * s, a.w * s}; }
constexpr Vector4 operator/(Vector4 a, float s) { return {a.x / s, a.y / s, a.z / s, a.w / s}; }
// Compares components, not the points they stand for: (1, 2, 3, 1) and (2, 4, 6, 2) are unequal
// although both project to the same point.
constexpr bool operator==(Vector4 a, Vector4 b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }
constexpr bool operator!=(Vector4 a, Vector4 b) { return !(a == b); }

} // namespace platform
