/*
 * Stores four floats and gives them component-wise arithmetic, length, dot product and
 * interpolation, with w treated like the other three components throughout. No operation divides
 * by w, so turning a homogeneous point into a 3D one is left to the caller. Apart from the public
 * fields, only the compound assignments, Normalize and the non-const index operator let a vector
 * change in place.
 */
#pragma once
// A 4D float vector (homogeneous points, shader parameters); == is approximate (within 1e-5).
#include <cmath>

#include "engine/math/Vector3.h"

namespace engine {

struct Vector4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    constexpr Vector4() = default;
    constexpr Vector4(float x_, float y_, float z_, float w_ = 0.0f) : x(x_), y(y_), z(z_), w(w_) {}
    // w defaults to 0, which in homogeneous use means a direction; pass 1 for a point that a
    // translation should move.
    constexpr explicit Vector4(Vector3 v, float w_ = 0.0f) : x(v.x), y(v.y), z(v.z), w(w_) {}
    constexpr explicit operator Vector3() const { return {x, y, z}; }
    constexpr Vector3 xyz() const { return {x, y, z}; }

    static constexpr Vector4 zero() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
    static constexpr Vector4 one() { return {1.0f, 1.0f, 1.0f, 1.0f}; }

    // No range check: any index other than 0, 1 or 2 gives w.
    constexpr float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
    constexpr float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }

    constexpr float sqrMagnitude() const { return x * x + y * y + z * z + w * w; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    // Zero when the magnitude is below 1e-5.
    Vector4 normalized() const {
        const float mag = magnitude();
        // Tiny vectors give zero instead of a division by almost nothing; a NaN magnitude fails
        // the comparison too and also ends as zero.
        if (mag > 1e-5f) return {x / mag, y / mag, z / mag, w / mag};
        return zero();
    }
    void Normalize() { *this = normalized(); }

    constexpr Vector4& operator+=(Vector4 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        w += o.w;
        return *this;
    }
    constexpr Vector4& operator-=(Vector4 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        w -= o.w;
        return *this;
    }
    constexpr Vector4& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        w *= s;
        return *this;
    }
    constexpr Vector4& operator/=(float s) {
        x /= s;
        y /= s;
        z /= s;
        w /= s;
        return *this;
    }

    static constexpr float Dot(Vector4 a, Vector4 b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    static float Distance(Vector4 a, Vector4 b) {
        const Vector4 d{a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
        return d.magnitude();
    }
    // t may leave 0..1 and then extrapolates: from 0 to 10, t = 1.5 gives 15.
    static constexpr Vector4 LerpUnclamped(Vector4 a, Vector4 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
    }
    // t is clamped first, so 1.5 gives the same as 1; a NaN t passes both tests and spreads into
    // the result.
    static constexpr Vector4 Lerp(Vector4 a, Vector4 b, float t) {
        return LerpUnclamped(a, b, t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t));
    }
    static constexpr Vector4 Scale(Vector4 a, Vector4 b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
    }
};

constexpr Vector4 operator+(Vector4 a, Vector4 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}
constexpr Vector4 operator-(Vector4 a, Vector4 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
}
constexpr Vector4 operator-(Vector4 v) {
    return {-v.x, -v.y, -v.z, -v.w};
}
constexpr Vector4 operator*(Vector4 v, float s) {
    return {v.x * s, v.y * s, v.z * s, v.w * s};
}
constexpr Vector4 operator*(float s, Vector4 v) {
    return {v.x * s, v.y * s, v.z * s, v.w * s};
}
constexpr Vector4 operator/(Vector4 v, float s) {
    return {v.x / s, v.y / s, v.z / s, v.w / s};
}
constexpr bool operator==(Vector4 a, Vector4 b) {
    const Vector4 d = a - b;
    // Compares the squared distance with 1e-5 squared, which saves the root. Equality does not
    // chain: 0 and 0.8e-5 are equal, as are 0.8e-5 and 1.6e-5, but 0 and 1.6e-5 are not.
    return Vector4::Dot(d, d) < 1e-10f;
}
constexpr bool operator!=(Vector4 a, Vector4 b) {
    return !(a == b);
}

}  // namespace engine
