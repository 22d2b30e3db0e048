#pragma once
// A 4x4 float transform matrix, column-major (m[column * 4 + row]) so data() goes to OpenGL as is.
// Points are column vectors: M * p. Perspective() follows the OpenGL clip conventions: view space
// looks down -z and depth maps to -1..1.
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace engine {

struct Matrix4x4 {
    float m[16] = {};

    constexpr Matrix4x4() = default;
    // From four columns.
    constexpr Matrix4x4(Vector4 c0, Vector4 c1, Vector4 c2, Vector4 c3)
        : m{c0.x, c0.y, c0.z, c0.w, c1.x, c1.y, c1.z, c1.w, c2.x, c2.y, c2.z, c2.w, c3.x, c3.y, c3.z, c3.w} {}

    static constexpr Matrix4x4 zero() { return {}; }
    static constexpr Matrix4x4 identity() {
        return {{1.0f, 0.0f, 0.0f, 0.0f},
                {0.0f, 1.0f, 0.0f, 0.0f},
                {0.0f, 0.0f, 1.0f, 0.0f},
                {0.0f, 0.0f, 0.0f, 1.0f}};
    }

    constexpr float& operator()(int row, int col) { return m[col * 4 + row]; }
    constexpr float operator()(int row, int col) const { return m[col * 4 + row]; }
    const float* data() const { return m; }

    constexpr Vector4 GetColumn(int col) const {
        return {m[col * 4], m[col * 4 + 1], m[col * 4 + 2], m[col * 4 + 3]};
    }
    constexpr void SetColumn(int col, Vector4 v) {
        m[col * 4] = v.x;
        m[col * 4 + 1] = v.y;
        m[col * 4 + 2] = v.z;
        m[col * 4 + 3] = v.w;
    }
    constexpr Vector4 GetRow(int row) const { return {m[row], m[4 + row], m[8 + row], m[12 + row]}; }
    constexpr void SetRow(int row, Vector4 v) {
        m[row] = v.x;
        m[4 + row] = v.y;
        m[8 + row] = v.z;
        m[12 + row] = v.w;
    }
    constexpr Vector3 GetPosition() const { return {m[12], m[13], m[14]}; }

    // Scale first, then rotation, then translation.
    static Matrix4x4 TRS(Vector3 position, Quaternion rotation, Vector3 scale);
    static Matrix4x4 Translate(Vector3 v);
    static Matrix4x4 Rotate(Quaternion q);
    static Matrix4x4 Scale(Vector3 v);
    // OpenGL-style projection of a view space looking down -z; fov is vertical, in degrees.
    static Matrix4x4 Perspective(float fovDegrees, float aspect, float zNear, float zFar);
    // OpenGL-style orthographic projection, depth -zNear..-zFar mapped to -1..1.
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
    // World matrix of an object at from whose +z looks at to (a camera's view matrix is its inverse
    // with z negated).
    static Matrix4x4 LookAt(Vector3 from, Vector3 to, Vector3 up = Vector3::up());

    // Transforms a point and divides by w (for projections).
    Vector3 MultiplyPoint(Vector3 p) const;
    // Transforms a point by an affine matrix (no divide).
    Vector3 MultiplyPoint3x4(Vector3 p) const;
    // Transforms a direction: rotation and scale, no translation.
    Vector3 MultiplyVector(Vector3 v) const;

    float determinant() const;
    // Zero matrix when singular.
    Matrix4x4 inverse() const;
    Matrix4x4 transpose() const;
    static Matrix4x4 Inverse(const Matrix4x4& matrix) { return matrix.inverse(); }
    static Matrix4x4 Transpose(const Matrix4x4& matrix) { return matrix.transpose(); }
};

// Inline: a world matrix is a product of products, and a call costs as much as its sums.
inline Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) sum += a(row, k) * b(k, col);
            r(row, col) = sum;
        }
    }
    return r;
}
Vector4 operator*(const Matrix4x4& a, Vector4 v);

}  // namespace engine
