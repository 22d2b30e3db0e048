#include <gtest/gtest.h>

#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector2Int.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector3Int.h"
#include "engine/math/Vector4.h"

using namespace engine;

namespace {

TEST(VectorTest, EqualityToleratesDifferencesBelowOneHundredThousandth) {
    // Floats near 1 are about 1e-7 apart, so both 5e-6 and 2e-5 survive rounding and fall on
    // either side of the threshold.
    EXPECT_EQ(Vector3(1.0f, 2.0f, 3.0f), Vector3(1.0f + 5e-6f, 2.0f, 3.0f));
    EXPECT_NE(Vector3(1.0f, 2.0f, 3.0f), Vector3(1.0f + 2e-5f, 2.0f, 3.0f));
    EXPECT_EQ(Vector2(1.0f, 2.0f), Vector2(1.0f, 2.0f + 5e-6f));
    EXPECT_NE(Vector2(1.0f, 2.0f), Vector2(1.0f, 2.0f + 2e-5f));
    EXPECT_NE(Vector4(0.0f, 0.0f, 0.0f, 1.0f), Vector4::zero());
}

TEST(VectorTest, NormalizedOfATinyVectorIsZero) {
    // Too short to have a reliable direction, the vector gives zero and not a unit vector. The two
    // differ by a whole unit, so the tolerant comparison can't hide a mistake.
    EXPECT_EQ(Vector3(1e-6f, 0.0f, 0.0f).normalized(), Vector3::zero());
    EXPECT_EQ(Vector2(0.0f, 1e-6f).normalized(), Vector2::zero());
    EXPECT_NEAR(Vector3(3.0f, 4.0f, 12.0f).normalized().magnitude(), 1.0f, 1e-6f);
    Vector3 v{0.0f, -5.0f, 0.0f};
    // Normalize changes the vector in place, while normalized() returns the result.
    v.Normalize();
    EXPECT_EQ(v, Vector3::down());
}

TEST(VectorTest, AnglesAreInDegreesWithTheSignFromTheAxis) {
    EXPECT_NEAR(Vector3::Angle(Vector3::forward(), Vector3::right()), 90.0f, 1e-4f);
    EXPECT_NEAR(Vector3::Angle(Vector3::forward(), Vector3::back() * 3.0f), 180.0f, 1e-4f);
    // A zero vector has no direction; the angle is defined as 0 instead of becoming NaN.
    EXPECT_EQ(Vector3::Angle(Vector3::zero(), Vector3::right()), 0.0f);
    // Forward cross right points along up, hence the plus sign; turning to the left flips it. The
    // 2D version takes no axis and counts right to up as positive.
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward(), Vector3::right(), Vector3::up()), 90.0f, 1e-4f);
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward(), Vector3::left(), Vector3::up()), -90.0f, 1e-4f);
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::right(), Vector2::up()), 90.0f, 1e-4f);
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::right(), Vector2::down()), -90.0f, 1e-4f);
}

TEST(VectorTest, RotateTowardsTurnsByTheLimitAndNeverPastTheTarget) {
    const Vector3 target{0.0f, 0.0f, 4.0f};
    Vector3 current{2.0f, 0.0f, 0.0f};
    const float maxRadians = 20.0f * Mathf::Deg2Rad;
    for (int step = 0; step < 10; ++step) {
        const float before = Vector3::Angle(current, target);
        const Vector3 next = Vector3::RotateTowards(current, target, maxRadians, 0.5f);
        // The 90 degree gap closes by 20 four times, then by the last 10; later steps must turn by
        // 0. The length grows from 2 by 0.5 a step and reaches 4 on the fourth.
        EXPECT_NEAR(Vector3::Angle(current, next), Mathf::Min(20.0f, before), 1e-2f);
        EXPECT_LE(next.magnitude(), 4.0f + 1e-5f);
        current = next;
    }
    EXPECT_EQ(current, target);
    // Opposite vectors still turn, about some perpendicular axis.
    const Vector3 turned = Vector3::RotateTowards(Vector3::right(), Vector3::left(), Mathf::PI / 2.0f, 0.0f);
    // A zero dot product proves the quarter turn without fixing which perpendicular axis was
    // picked.
    EXPECT_NEAR(Vector3::Dot(turned, Vector3::right()), 0.0f, 1e-5f);
    EXPECT_NEAR(turned.magnitude(), 1.0f, 1e-5f);
}

TEST(VectorTest, MoveTowardsAndClampMagnitudeStopAtTheirLimits) {
    // The target is 5 away, so a step of 1 covers a fifth of each component; a step of 10 would
    // overshoot and lands on the target.
    EXPECT_EQ(Vector3::MoveTowards(Vector3::zero(), {3.0f, 4.0f, 0.0f}, 1.0f), Vector3(0.6f, 0.8f, 0.0f));
    EXPECT_EQ(Vector3::MoveTowards(Vector3::zero(), {3.0f, 4.0f, 0.0f}, 10.0f), Vector3(3.0f, 4.0f, 0.0f));
    EXPECT_EQ(Vector2::MoveTowards(Vector2::zero(), {0.0f, 2.0f}, 0.5f), Vector2(0.0f, 0.5f));
    EXPECT_EQ(Vector3::ClampMagnitude({0.0f, 10.0f, 0.0f}, 2.0f), Vector3(0.0f, 2.0f, 0.0f));
    EXPECT_EQ(Vector3::ClampMagnitude({0.0f, 1.0f, 0.0f}, 2.0f), Vector3(0.0f, 1.0f, 0.0f));
}

TEST(VectorTest, ProjectionsSplitAVectorIntoNormalAndPlaneParts) {
    const Vector3 v{3.0f, 4.0f, 5.0f};
    const Vector3 n{0.0f, 2.0f, 0.0f};
    // The normal need not have unit length: v·n is 8 and n·n is 4, so the result is 2n. A zero
    // normal gives zero, not a division by zero.
    EXPECT_EQ(Vector3::Project(v, n), Vector3(0.0f, 4.0f, 0.0f));
    EXPECT_EQ(Vector3::ProjectOnPlane(v, n), Vector3(3.0f, 0.0f, 5.0f));
    EXPECT_EQ(Vector3::Project(v, Vector3::zero()), Vector3::zero());
    EXPECT_EQ(Vector3::Reflect({1.0f, -1.0f, 0.0f}, Vector3::up()), Vector3(1.0f, 1.0f, 0.0f));
    EXPECT_EQ(Vector3::Cross(Vector3::up(), Vector3::forward()), Vector3::right());
}

TEST(VectorTest, LerpClampsTAndLerpUnclampedDoesNot) {
    const Vector3 a{0.0f, 0.0f, 0.0f};
    const Vector3 b{2.0f, 4.0f, -2.0f};
    EXPECT_EQ(Vector3::Lerp(a, b, 1.5f), b);
    // Left unclamped, t = 1.5 goes half the distance again beyond b.
    EXPECT_EQ(Vector3::LerpUnclamped(a, b, 1.5f), Vector3(3.0f, 6.0f, -3.0f));
    EXPECT_EQ(Vector2::Lerp({0.0f, 0.0f}, {1.0f, 1.0f}, -1.0f), Vector2::zero());
}

TEST(VectorTest, SlerpTurnsTheDirectionAndBlendsTheLength) {
    const Vector3 half = Vector3::Slerp(Vector3::right() * 2.0f, Vector3::forward() * 4.0f, 0.5f);
    // Lengths 2 and 4 blend to 3. A straight Lerp would cut the corner at (1, 0, 2), with a length
    // of only about 2.24.
    EXPECT_NEAR(half.magnitude(), 3.0f, 1e-5f);
    EXPECT_NEAR(Vector3::Angle(half, Vector3::right()), 45.0f, 1e-3f);
    EXPECT_EQ(Vector3::Slerp(Vector3::right(), Vector3::forward(), 2.0f), Vector3::forward());
}

TEST(VectorTest, IntVectorsRoundHalvesToEvenAndWidenToFloat) {
    // Ties go to the even neighbour, so 10.5 goes down and 11.5 goes up.
    EXPECT_EQ(Vector2Int::RoundToInt({10.5f, 11.5f}), Vector2Int(10, 12));
    EXPECT_EQ(Vector3Int::RoundToInt({-10.5f, 0.5f, 2.5f}), Vector3Int(-10, 0, 2));
    // Floor goes towards negative infinity; a plain cast would turn -0.5 into 0.
    EXPECT_EQ(Vector2Int::FloorToInt({-0.5f, 1.9f}), Vector2Int(-1, 1));
    // Copy initialization compiles only while the conversion to Vector2 is implicit.
    const Vector2 widened = Vector2Int(3, -4);
    EXPECT_EQ(widened, Vector2(3.0f, -4.0f));
    EXPECT_EQ(Vector2Int(3, -4) * 0.5f, Vector2(1.5f, -2.0f));
    EXPECT_EQ(Vector3Int(1, 2, 3) * 2 - Vector3Int::one(), Vector3Int(1, 3, 5));
    EXPECT_FLOAT_EQ(Vector2Int::Distance({0, 0}, {3, 4}), 5.0f);
}

TEST(VectorTest, ConversionsBetween2DAnd3DKeepTheSharedAxes) {
    const Vector3 v{Vector2(1.0f, 2.0f), 3.0f};
    EXPECT_EQ(v, Vector3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(Vector2(v), Vector2(1.0f, 2.0f));
    EXPECT_EQ(Vector4(v, 1.0f).xyz(), v);
}

}  // namespace
