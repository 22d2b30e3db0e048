/*
 * Builds 4x4 transforms and projections, applies them to points and directions, and inverts them.
 * TRS is the shared route for plain transforms: Translate, Rotate, Scale and LookAt pass it
 * neutral values for the parts they don't use. Perspective and Ortho write single cells instead,
 * addressed as (row, col). determinant and inverse both run the same elimination, and inverse also
 * asks it for the result matrix.
 */
#include "engine/math/Matrix4x4.h"

#include <cmath>
#include <utility>

#include "engine/math/Mathf.h"

namespace engine {

Matrix4x4 Matrix4x4::TRS(Vector3 position, Quaternion rotation, Vector3 scale) {
    // The quaternion-vector product is a pure rotation only for unit length, so any drift in the
    // input would otherwise skew and rescale the axes.
    const Quaternion q = rotation.normalized();
    // Scaling the already rotated axis is what makes scale act first: 90 degrees about Z with
    // scale (2, 1, 1) gives the column (0, 2, 0).
    const Vector3 xAxis = q * Vector3::right() * scale.x;
    const Vector3 yAxis = q * Vector3::up() * scale.y;
    const Vector3 zAxis = q * Vector3::forward() * scale.z;
    return {Vector4(xAxis, 0.0f), Vector4(yAxis, 0.0f), Vector4(zAxis, 0.0f), Vector4(position, 1.0f)};
}

Matrix4x4 Matrix4x4::Translate(Vector3 v) {
    return TRS(v, Quaternion::identity(), Vector3::one());
}

Matrix4x4 Matrix4x4::Rotate(Quaternion q) {
    return TRS(Vector3::zero(), q, Vector3::one());
}

Matrix4x4 Matrix4x4::Scale(Vector3 v) {
    return TRS(Vector3::zero(), Quaternion::identity(), v);
}

Matrix4x4 Matrix4x4::Perspective(float fovDegrees, float aspect, float zNear, float zFar) {
    const float f = 1.0f / std::tan(fovDegrees * Mathf::Deg2Rad * 0.5f);
    const float depth = zNear - zFar;
    Matrix4x4 r;
    r(0, 0) = f / aspect;
    r(1, 1) = f;
    // With zNear 1 and zFar 3, this cell is -2 and the next -3: z = -1 gives -1 / 1 = -1, and z =
    // -3 gives 3 / 3 = 1.
    r(2, 2) = (zFar + zNear) / depth;
    r(2, 3) = 2.0f * zFar * zNear / depth;
    // Makes w equal -z, the distance in front of the eye, which the later divide uses to shrink
    // far things. Cell (3, 3) must stay 0.
    r(3, 2) = -1.0f;
    return r;
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
    Matrix4x4 r = identity();
    r(0, 0) = 2.0f / (right - left);
    r(1, 1) = 2.0f / (top - bottom);
    r(2, 2) = -2.0f / (zFar - zNear);
    // The offset recentres the range: left 0 and right 800 give scale 0.0025 and offset -1, so 0
    // maps to -1 and 800 to 1.
    r(0, 3) = -(right + left) / (right - left);
    r(1, 3) = -(top + bottom) / (top - bottom);
    r(2, 3) = -(zFar + zNear) / (zFar - zNear);
    return r;
}

Matrix4x4 Matrix4x4::LookAt(Vector3 from, Vector3 to, Vector3 up) {
    return TRS(from, Quaternion::LookRotation(to - from, up), Vector3::one());
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
    const Vector4 r = *this * Vector4(p, 1.0f);
    // A point on the eye plane has no projection; leave it undivided rather than make infinities.
    if (r.w == 0.0f) return r.xyz();
    return r.xyz() / r.w;
}

// Ignores the bottom row, so it matches MultiplyPoint only when that row is 0, 0, 0, 1; a
// Perspective matrix needs MultiplyPoint.
Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
    const Matrix4x4& a = *this;
    return {a(0, 0) * p.x + a(0, 1) * p.y + a(0, 2) * p.z + a(0, 3),
            a(1, 0) * p.x + a(1, 1) * p.y + a(1, 2) * p.z + a(1, 3),
            a(2, 0) * p.x + a(2, 1) * p.y + a(2, 2) * p.z + a(2, 3)};
}

Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
    const Matrix4x4& a = *this;
    return {a(0, 0) * v.x + a(0, 1) * v.y + a(0, 2) * v.z, a(1, 0) * v.x + a(1, 1) * v.y + a(1, 2) * v.z,
            a(2, 0) * v.x + a(2, 1) * v.y + a(2, 2) * v.z};
}

namespace {

// Gauss-Jordan elimination with partial pivoting, in double so near-singular transforms keep
// their precision. Returns the determinant; inverse is written only when it is non-zero.
double Eliminate(const Matrix4x4& source, Matrix4x4* inverse) {
    // The left half starts as the source and the right half as identity; once the left is reduced
    // to identity, the right holds the inverse.
    double a[4][8];
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            a[row][col] = source(row, col);
            a[row][col + 4] = row == col ? 1.0 : 0.0;
        }
    }
    double det = 1.0;
    for (int col = 0; col < 4; ++col) {
        int pivot = col;
        for (int row = col + 1; row < 4; ++row) {
            if (std::fabs(a[row][col]) > std::fabs(a[pivot][col])) pivot = row;
        }
        // The largest candidate is zero, so no row can supply this column and the matrix is
        // singular.
        if (a[pivot][col] == 0.0) return 0.0;
        if (pivot != col) {
            for (int k = 0; k < 8; ++k) std::swap(a[pivot][k], a[col][k]);
            // Swapping two rows negates a determinant; subtracting row multiples below leaves it
            // unchanged, so the pivots' product is the result.
            det = -det;
        }
        const double p = a[col][col];
        det *= p;
        for (int k = 0; k < 8; ++k) a[col][k] /= p;
        for (int row = 0; row < 4; ++row) {
            if (row == col) continue;
            // Saved first because the loop overwrites a[row][col].
            const double factor = a[row][col];
            for (int k = 0; k < 8; ++k) a[row][k] -= factor * a[col][k];
        }
    }
    if (inverse) {
        for (int row = 0; row < 4; ++row) {
            for (int col = 0; col < 4; ++col) (*inverse)(row, col) = static_cast<float>(a[row][col + 4]);
        }
    }
    return det;
}

}  // namespace

float Matrix4x4::determinant() const {
    // The narrowing can round to 0 for a matrix that inverse() still handles: a uniform scale of
    // 1e-20 has determinant 1e-60.
    return static_cast<float>(Eliminate(*this, nullptr));
}

Matrix4x4 Matrix4x4::inverse() const {
    Matrix4x4 r;
    const double det = Eliminate(*this, &r);
    // The finite check also turns NaN or infinite input into the zero matrix.
    if (det == 0.0 || !std::isfinite(det)) return zero();
    return r;
}

Matrix4x4 Matrix4x4::transpose() const {
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) r(col, row) = (*this)(row, col);
    }
    return r;
}

Vector4 operator*(const Matrix4x4& a, Vector4 v) {
    return {a(0, 0) * v.x + a(0, 1) * v.y + a(0, 2) * v.z + a(0, 3) * v.w,
            a(1, 0) * v.x + a(1, 1) * v.y + a(1, 2) * v.z + a(1, 3) * v.w,
            a(2, 0) * v.x + a(2, 1) * v.y + a(2, 2) * v.z + a(2, 3) * v.w,
            a(3, 0) * v.x + a(3, 1) * v.y + a(3, 2) * v.z + a(3, 3) * v.w};
}

}  // namespace engine
