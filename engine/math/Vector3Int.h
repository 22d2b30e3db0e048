/*
 * Does vector arithmetic on whole numbers and moves to float only where a float comes in, through
 * the implicit conversion to Vector3. The way back must be spelled out with one of the three
 * functions that name their rounding, so a position cannot turn into a cell unnoticed. Integer
 * results are not widened: sums and products must fit in an int.
 */
#pragma once
// A 3D integer vector (grid cells); converts to Vector3 implicitly, so a cell goes where
// a position is asked for.
#include "engine/math/Mathf.h"
#include "engine/math/Vector2Int.h"
#include "engine/math/Vector3.h"

namespace engine {

struct Vector3Int {
    int x = 0;
    int y = 0;
    int z = 0;

    constexpr Vector3Int() = default;
    constexpr Vector3Int(int x_, int y_, int z_ = 0) : x(x_), y(y_), z(z_) {}
    constexpr explicit Vector3Int(Vector2Int v, int z_ = 0) : x(v.x), y(v.y), z(z_) {}
    // Exact up to 16777216 (2^24) on either side of zero; past that a float cannot hold every int,
    // and 16777217 becomes 16777216.
    constexpr operator Vector3() const {
        return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
    }
    constexpr explicit operator Vector2Int() const { return {x, y}; }

    static constexpr Vector3Int zero() { return {0, 0, 0}; }
    static constexpr Vector3Int one() { return {1, 1, 1}; }
    static constexpr Vector3Int up() { return {0, 1, 0}; }
    static constexpr Vector3Int down() { return {0, -1, 0}; }
    static constexpr Vector3Int left() { return {-1, 0, 0}; }
    static constexpr Vector3Int right() { return {1, 0, 0}; }
    static constexpr Vector3Int forward() { return {0, 0, 1}; }
    static constexpr Vector3Int back() { return {0, 0, -1}; }

    // Any index other than 0 and 1 lands on z, negative ones included.
    constexpr int& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    constexpr int operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

    // The sum is taken in int: with the other axes at 0, one axis may reach 46340, since 46341
    // squared passes the int range.
    constexpr int sqrMagnitude() const { return x * x + y * y + z * z; }
    float magnitude() const { return Mathf::Sqrt(static_cast<float>(sqrMagnitude())); }

    constexpr Vector3Int& operator+=(Vector3Int o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr Vector3Int& operator-=(Vector3Int o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    constexpr Vector3Int& operator*=(int s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }

    // Subtracts in int but squares in float, so distant cells do not overflow as they would
    // through sqrMagnitude. From (1, 1, 0) to (4, 5, 0) the difference is (-3, -4, 0) and the
    // distance 5.
    static float Distance(Vector3Int a, Vector3Int b) {
        return Vector3(static_cast<float>(a.x - b.x), static_cast<float>(a.y - b.y),
                       static_cast<float>(a.z - b.z))
            .magnitude();
    }
    static constexpr Vector3Int Scale(Vector3Int a, Vector3Int b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z};
    }
    static constexpr Vector3Int Min(Vector3Int a, Vector3Int b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
    }
    static constexpr Vector3Int Max(Vector3Int a, Vector3Int b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
    }
    // Halves go to the even neighbour, as Mathf::RoundToInt.
    static Vector3Int RoundToInt(Vector3 v) {
        return {Mathf::RoundToInt(v.x), Mathf::RoundToInt(v.y), Mathf::RoundToInt(v.z)};
    }
    // Rounds down below zero too: -0.5 gives -1, where a plain cast to int would give 0.
    static Vector3Int FloorToInt(Vector3 v) {
        return {Mathf::FloorToInt(v.x), Mathf::FloorToInt(v.y), Mathf::FloorToInt(v.z)};
    }
    static Vector3Int CeilToInt(Vector3 v) {
        return {Mathf::CeilToInt(v.x), Mathf::CeilToInt(v.y), Mathf::CeilToInt(v.z)};
    }
};

constexpr Vector3Int operator+(Vector3Int a, Vector3Int b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
constexpr Vector3Int operator-(Vector3Int a, Vector3Int b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
constexpr Vector3Int operator-(Vector3Int v) {
    return {-v.x, -v.y, -v.z};
}
constexpr Vector3Int operator*(Vector3Int v, int s) {
    return {v.x * s, v.y * s, v.z * s};
}
constexpr Vector3Int operator*(int s, Vector3Int v) {
    return {v.x * s, v.y * s, v.z * s};
}
// Scaling by a float gives a float vector instead of an ambiguity between the two conversions.
constexpr Vector3 operator*(Vector3Int v, float s) {
    // The explicit Vector3 selects the float vector's operator; v * s here would call this
    // function again.
    return Vector3(v) * s;
}
constexpr Vector3 operator*(float s, Vector3Int v) {
    return Vector3(v) * s;
}
constexpr Vector3 operator/(Vector3Int v, float s) {
    return Vector3(v) / s;
}
// Truncates towards zero like integer division.
constexpr Vector3Int operator/(Vector3Int v, int s) {
    // s must not be 0: integer division by zero is undefined, unlike the float overload. (-3, 3,
    // 5) / 2 gives (-1, 1, 2).
    return {v.x / s, v.y / s, v.z / s};
}
// Exact, unlike Vector3's tolerant comparison, which is the one used when a cell is compared with
// a Vector3.
constexpr bool operator==(Vector3Int a, Vector3Int b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}
constexpr bool operator!=(Vector3Int a, Vector3Int b) {
    return !(a == b);
}

}  // namespace engine
