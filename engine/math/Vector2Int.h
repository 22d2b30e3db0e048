/*
 * Does exact integer arithmetic on pairs and hands over to Vector2 where fractions are needed.
 * Integer operands stay integers, whereas scaling or dividing by a float goes through the
 * conversion and yields a Vector2. The way back from Vector2 is explicit: the caller picks
 * rounding, floor or ceiling.
 */
#pragma once
// A 2D integer vector (board cells, pixel sizes); converts to Vector2 implicitly, so a cell
// goes where a position is asked for.
#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"

namespace engine {

struct Vector2Int {
    int x = 0;
    int y = 0;

    constexpr Vector2Int() = default;
    constexpr Vector2Int(int x_, int y_) : x(x_), y(y_) {}
    // Exact for components up to 16777216 in size; beyond that a float can't hold every int.
    constexpr operator Vector2() const { return {static_cast<float>(x), static_cast<float>(y)}; }

    static constexpr Vector2Int zero() { return {0, 0}; }
    static constexpr Vector2Int one() { return {1, 1}; }
    static constexpr Vector2Int up() { return {0, 1}; }
    static constexpr Vector2Int down() { return {0, -1}; }
    static constexpr Vector2Int left() { return {-1, 0}; }
    static constexpr Vector2Int right() { return {1, 0}; }

    constexpr int& operator[](int i) { return i == 0 ? x : y; }
    constexpr int operator[](int i) const { return i == 0 ? x : y; }

    // Computed in int, so it is sure to fit only while both components lie within -32767..32767.
    // magnitude() shares this limit.
    constexpr int sqrMagnitude() const { return x * x + y * y; }
    float magnitude() const { return Mathf::Sqrt(static_cast<float>(sqrMagnitude())); }

    constexpr Vector2Int& operator+=(Vector2Int o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr Vector2Int& operator-=(Vector2Int o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr Vector2Int& operator*=(int s) {
        x *= s;
        y *= s;
        return *this;
    }

    // Only the subtraction is done in int; the squares are floats, so a gap of (50000, 50000)
    // works although its squared length exceeds int.
    static float Distance(Vector2Int a, Vector2Int b) {
        return Vector2(static_cast<float>(a.x - b.x), static_cast<float>(a.y - b.y)).magnitude();
    }
    static constexpr Vector2Int Scale(Vector2Int a, Vector2Int b) { return {a.x * b.x, a.y * b.y}; }
    static constexpr Vector2Int Min(Vector2Int a, Vector2Int b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)};
    }
    static constexpr Vector2Int Max(Vector2Int a, Vector2Int b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)};
    }
    // Halves go to the even neighbour, as Mathf::RoundToInt.
    static Vector2Int RoundToInt(Vector2 v) { return {Mathf::RoundToInt(v.x), Mathf::RoundToInt(v.y)}; }
    // Floors below zero too: -0.5 gives -1, where a plain cast would give 0 and merge the cells on
    // both sides of the origin.
    static Vector2Int FloorToInt(Vector2 v) { return {Mathf::FloorToInt(v.x), Mathf::FloorToInt(v.y)}; }
    static Vector2Int CeilToInt(Vector2 v) { return {Mathf::CeilToInt(v.x), Mathf::CeilToInt(v.y)}; }
};

constexpr Vector2Int operator+(Vector2Int a, Vector2Int b) {
    return {a.x + b.x, a.y + b.y};
}
constexpr Vector2Int operator-(Vector2Int a, Vector2Int b) {
    return {a.x - b.x, a.y - b.y};
}
constexpr Vector2Int operator-(Vector2Int v) {
    return {-v.x, -v.y};
}
constexpr Vector2Int operator*(Vector2Int v, int s) {
    return {v.x * s, v.y * s};
}
constexpr Vector2Int operator*(int s, Vector2Int v) {
    return {v.x * s, v.y * s};
}
// Scaling by a float gives a float vector instead of an ambiguity between the two conversions.
constexpr Vector2 operator*(Vector2Int v, float s) {
    return Vector2(v) * s;
}
constexpr Vector2 operator*(float s, Vector2Int v) {
    return Vector2(v) * s;
}
constexpr Vector2 operator/(Vector2Int v, float s) {
    return Vector2(v) / s;
}
// Without this overload, two integer vectors would convert and multiply as Vector2, giving a float
// result.
constexpr Vector2Int operator*(Vector2Int a, Vector2Int b) {
    return {a.x * b.x, a.y * b.y};
}
// Truncates towards zero like integer division.
constexpr Vector2Int operator/(Vector2Int v, int s) {
    // So -3 / 2 gives -1, while FloorToInt(-1.5) gives -2. s must not be 0.
    return {v.x / s, v.y / s};
}
// Exact, unlike the Vector2 comparison. Comparing a Vector2Int with a Vector2 converts the former
// and uses the approximate test.
constexpr bool operator==(Vector2Int a, Vector2Int b) {
    return a.x == b.x && a.y == b.y;
}
constexpr bool operator!=(Vector2Int a, Vector2Int b) {
    return !(a == b);
}

}  // namespace engine
