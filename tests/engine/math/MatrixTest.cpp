#include "engine/math/Matrix4x4.h"

#include <gtest/gtest.h>

#include "tests/support/VectorNear.h"

using namespace engine;

namespace {

using test::ExpectNear;

// Compares element by element with a tolerance, since a product with an inverse rarely gives exact
// ones and zeros.
void ExpectIdentity(const Matrix4x4& m, float tolerance = 1e-5f) {
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) EXPECT_NEAR(m(row, col), row == col ? 1.0f : 0.0f, tolerance);
    }
}

struct Transform {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
};

// The identity is the plain case. The others use uneven scales, which reveal a swapped order of
// scale and rotation, and an axis that is not of unit length.
const Transform kTransforms[] = {
    {{0.0f, 0.0f, 0.0f}, Quaternion::identity(), {1.0f, 1.0f, 1.0f}},
    {{1.0f, -2.0f, 3.0f}, Quaternion::Euler(30.0f, 45.0f, 60.0f), {2.0f, 0.5f, 1.5f}},
    {{-5.0f, 0.0f, 10.0f}, Quaternion::AngleAxis(170.0f, Vector3(1.0f, 1.0f, -1.0f)), {1.0f, 3.0f, 1.0f}},
};

TEST(MatrixTest, TrsScalesThenRotatesThenTranslates) {
    const Vector3 point{0.5f, -1.0f, 2.0f};
    for (const Transform& t : kTransforms) {
        const Matrix4x4 m = Matrix4x4::TRS(t.position, t.rotation, t.scale);
        const Vector3 expected = t.position + t.rotation * Vector3::Scale(t.scale, point);
        ExpectNear(m.MultiplyPoint3x4(point), expected);
        ExpectNear(m.MultiplyPoint(point), expected);
        // A vector is a direction, so the translation must not take part.
        ExpectNear(m.MultiplyVector(point), t.rotation * Vector3::Scale(t.scale, point));
        // The rightmost matrix acts first, so this product reads as scale, rotate, translate and
        // must match TRS.
        const Matrix4x4 composed =
            Matrix4x4::Translate(t.position) * Matrix4x4::Rotate(t.rotation) * Matrix4x4::Scale(t.scale);
        ExpectNear(composed.MultiplyPoint3x4(point), expected);
    }
}

TEST(MatrixTest, InverseUndoesTheTransform) {
    const Vector3 point{0.5f, -1.0f, 2.0f};
    for (const Transform& t : kTransforms) {
        const Matrix4x4 m = Matrix4x4::TRS(t.position, t.rotation, t.scale);
        ExpectIdentity(m * m.inverse());
        // Both orders are checked, on the left and on the right of the matrix.
        ExpectIdentity(m.inverse() * m);
        ExpectNear(m.inverse().MultiplyPoint3x4(m.MultiplyPoint3x4(point)), point);
    }
    const Matrix4x4 projection = Matrix4x4::Perspective(60.0f, 0.5f, 0.1f, 100.0f);
    // The tolerance is looser here because near 0.1 and far 100 put elements of very different
    // size into the products.
    ExpectIdentity(projection * projection.inverse(), 1e-4f);
}

TEST(MatrixTest, InverseOfASingularMatrixIsZero) {
    // Scaling y by 0 flattens space, so the determinant 1 * 0 * 1 is 0 and no inverse exists. The
    // result is then all zeros instead of infinities or NaN.
    const Matrix4x4 flat = Matrix4x4::Scale({1.0f, 0.0f, 1.0f});
    EXPECT_EQ(flat.determinant(), 0.0f);
    const Matrix4x4 inv = flat.inverse();
    for (const float value : inv.m) EXPECT_EQ(value, 0.0f);
}

TEST(MatrixTest, StorageIsColumnMajorWithTranslationInTheLastColumn) {
    const Matrix4x4 m = Matrix4x4::Translate({7.0f, 8.0f, 9.0f});
    // Element (row, col) sits at row + 4 * col, so index 12 is row 0 of column 3, the x
    // translation.
    EXPECT_EQ(m.data()[12], 7.0f);
    EXPECT_EQ(m(1, 3), 8.0f);
    EXPECT_EQ(m.GetColumn(3), Vector4(7.0f, 8.0f, 9.0f, 1.0f));
    EXPECT_EQ(m.transpose().GetRow(3), m.GetColumn(3));
    Matrix4x4 n = Matrix4x4::identity();
    n.SetColumn(0, {1.0f, 2.0f, 3.0f, 4.0f});
    EXPECT_EQ(n(2, 0), 3.0f);
}

TEST(MatrixTest, PerspectiveMapsTheNearAndFarPlanesToTheClipDepthRange) {
    const Matrix4x4 p = Matrix4x4::Perspective(90.0f, 2.0f, 1.0f, 10.0f);
    // The camera looks along negative z. Near maps to -1 and far to 1, which needs the division by
    // w that MultiplyPoint performs.
    EXPECT_NEAR(p.MultiplyPoint({0.0f, 0.0f, -1.0f}).z, -1.0f, 1e-5f);
    EXPECT_NEAR(p.MultiplyPoint({0.0f, 0.0f, -10.0f}).z, 1.0f, 1e-5f);
    // At 90 degrees the top edge at depth d is at height d; the side edge at width d * aspect.
    ExpectNear(p.MultiplyPoint({0.0f, 5.0f, -5.0f}), {0.0f, 1.0f, p.MultiplyPoint({0.0f, 0.0f, -5.0f}).z});
    // At depth 5 with aspect 2 the half width is 10, so this point lies on the right edge.
    EXPECT_NEAR(p.MultiplyPoint({10.0f, 0.0f, -5.0f}).x, 1.0f, 1e-5f);
}

TEST(MatrixTest, LookAtPlacesAnObjectFacingTheTarget) {
    const Vector3 from{1.0f, 2.0f, 3.0f};
    const Vector3 to{4.0f, 2.0f, -1.0f};
    const Matrix4x4 m = Matrix4x4::LookAt(from, to, Vector3::up());
    ExpectNear(m.GetPosition(), from);
    // The direction is (3, 0, -4) with length 5, so forward becomes (0.6, 0, -0.8). The matrix
    // places an object in the world; it is not a view matrix.
    ExpectNear(m.MultiplyVector(Vector3::forward()), (to - from).normalized());
    EXPECT_NEAR(m.MultiplyVector(Vector3::right()).y, 0.0f, 1e-5f);
}

}  // namespace
