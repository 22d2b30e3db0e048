#include "engine/math/Quaternion.h"

#include <gtest/gtest.h>

#include "engine/math/Mathf.h"
#include "tests/support/VectorNear.h"

using namespace engine;

namespace {

using test::ExpectNear;

// Same rotation: q and -q both count.
void ExpectSameRotation(Quaternion a, Quaternion b, float toleranceDegrees = 0.01f) {
    // The limit is in degrees, and the components are printed because the angle alone does not
    // show which side is wrong.
    EXPECT_LT(Quaternion::Angle(a, b), toleranceDegrees)
        << a.x << " " << a.y << " " << a.z << " " << a.w << " vs " << b.x << " " << b.y << " " << b.z << " "
        << b.w;
}

TEST(QuaternionTest, EulerRotatesAboutZThenXThenY) {
    // The rightmost factor acts first, so this product applies z, then x, then y. Euler takes its
    // arguments in x, y, z order all the same.
    const Quaternion composed = Quaternion::AngleAxis(30.0f, Vector3::up()) *
                                Quaternion::AngleAxis(20.0f, Vector3::right()) *
                                Quaternion::AngleAxis(10.0f, Vector3::forward());
    ExpectSameRotation(Quaternion::Euler(20.0f, 30.0f, 10.0f), composed);

    // Pitching first sends forward down; yawing after leaves it there. The other order would give right.
    ExpectNear(Quaternion::Euler(90.0f, 90.0f, 0.0f) * Vector3::forward(), Vector3::down());
    // Rolling first turns right into up, which the pitch then tips forward.
    ExpectNear(Quaternion::Euler(90.0f, 0.0f, 90.0f) * Vector3::right(), Vector3::forward());
    // Single-axis turns fix the sign of each angle: positive yaw takes forward to right, positive
    // roll takes right to up, and negative pitch raises forward.
    ExpectNear(Quaternion::Euler(0.0f, 90.0f, 0.0f) * Vector3::forward(), Vector3::right());
    ExpectNear(Quaternion::Euler(0.0f, 0.0f, 90.0f) * Vector3::right(), Vector3::up());
    ExpectNear(Quaternion::Euler(Vector3(-90.0f, 0.0f, 0.0f)) * Vector3::forward(), Vector3::up());
}

TEST(QuaternionTest, EulerAnglesRoundTripIntoZeroTo360) {
    // Includes negative angles, angles near a full turn, and pitches of 89 and 271, one degree
    // away from gimbal lock.
    const Vector3 cases[] = {
        {0.0f, 0.0f, 0.0f},     {10.0f, 20.0f, 30.0f}, {-30.0f, -45.0f, -60.0f}, {80.0f, 190.0f, 350.0f},
        {300.0f, 5.0f, 170.0f}, {45.0f, 359.0f, 1.0f}, {89.0f, 120.0f, 240.0f},  {271.0f, 90.0f, 180.0f},
    };
    for (const Vector3& euler : cases) {
        const Quaternion q = Quaternion::Euler(euler);
        const Vector3 back = q.eulerAngles();
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
        // Compares rotations and not angles, because different triples can describe the same turn.
        // A pitch beyond 90, for instance, equals a smaller pitch with yaw and roll changed.
        ExpectSameRotation(Quaternion::Euler(back), q);
    }
    // Away from such cases the angles do come back, each raised by 360: -30 gives 330.
    ExpectNear(Quaternion::Euler(-30.0f, -45.0f, -60.0f).eulerAngles(), {330.0f, 315.0f, 300.0f}, 1e-2f);
}

TEST(QuaternionTest, EulerAnglesSurviveGimbalLock) {
    for (const float pitch : {90.0f, -90.0f}) {
        // At a pitch of 90 or -90 degrees yaw and roll turn about the same line, so 40 and 25
        // cannot be told apart afterwards. Only the combined rotation has to survive, within a
        // wider tolerance.
        const Quaternion q = Quaternion::Euler(pitch, 40.0f, 25.0f);
        ExpectSameRotation(Quaternion::Euler(q.eulerAngles()), q, 0.05f);
    }
}

TEST(QuaternionTest, LookRotationPointsForwardAndKeepsUpInPlane) {
    const Vector3 directions[] = {
        {1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, -2.0f}, {1.0f, 2.0f, 3.0f}, {-4.0f, -1.0f, 0.5f}};
    // The directions have different lengths and none is vertical, so a horizontal right axis
    // exists for each of them.
    for (const Vector3& d : directions) {
        const Quaternion q = Quaternion::LookRotation(d);
        ExpectNear(q * Vector3::forward(), d.normalized());
        // Right stays horizontal and up stays on the upper side.
        EXPECT_NEAR((q * Vector3::right()).y, 0.0f, 1e-5f);
        EXPECT_GT((q * Vector3::up()).y, 0.0f);
    }
    ExpectSameRotation(Quaternion::LookRotation(Vector3::forward()), Quaternion::identity());
    ExpectSameRotation(Quaternion::LookRotation(Vector3::right()), Quaternion::Euler(0.0f, 90.0f, 0.0f));
}

TEST(QuaternionTest, LookRotationHandlesZeroAndVerticalForward) {
    // A zero vector has no direction to look in, so the identity is returned instead of NaN.
    EXPECT_EQ(Quaternion::LookRotation(Vector3::zero()), Quaternion::identity());
    // Forward parallel to up makes their cross product zero, leaving the turn about the vertical
    // undetermined. For that reason only forward is checked.
    ExpectNear(Quaternion::LookRotation(Vector3::up()) * Vector3::forward(), Vector3::up());
    ExpectNear(Quaternion::LookRotation(Vector3::down() * 3.0f) * Vector3::forward(), Vector3::down());
}

TEST(QuaternionTest, FromToRotationTurnsOneDirectionIntoTheOther) {
    // The third pair is opposed: its cross product is zero, and a half turn about any
    // perpendicular axis is right. The fourth is already aligned and needs no turn. Lengths
    // differ, so both directions are normalised before comparing.
    const Vector3 pairs[][2] = {
        {{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}},
        {{1.0f, 2.0f, 3.0f}, {-3.0f, 0.5f, 1.0f}},
        {{0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, -5.0f}},
        {{2.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}},
    };
    for (const auto& pair : pairs) {
        ExpectNear(Quaternion::FromToRotation(pair[0], pair[1]) * pair[0].normalized(), pair[1].normalized());
    }
}

TEST(QuaternionTest, AngleIsTheShortestTurnBetweenRotations) {
    // 270 degrees one way is 90 the other way, and a turn of -60 measures 60, so the result stays
    // between 0 and 180.
    const struct {
        float degrees;
        float expected;
    } cases[] = {{0.0f, 0.0f}, {45.0f, 45.0f}, {180.0f, 180.0f}, {270.0f, 90.0f}, {-60.0f, 60.0f}};
    for (const auto& c : cases) {
        const Quaternion q = Quaternion::AngleAxis(c.degrees, Vector3(1.0f, 1.0f, 0.0f));
        EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), q), c.expected, 0.01f) << c.degrees;
    }
}

TEST(QuaternionTest, RotateTowardsStepsWithoutOvershooting) {
    const Quaternion from = Quaternion::Euler(0.0f, 10.0f, 0.0f);
    const Quaternion to = Quaternion::Euler(30.0f, 100.0f, 20.0f);
    const float total = Quaternion::Angle(from, to);
    Quaternion current = from;
    int steps = 0;
    // Ends only once the target is reached; the cap of 100 keeps a step that stalls from looping
    // for ever.
    while (current != to && steps < 100) {
        const float before = Quaternion::Angle(current, to);
        const Quaternion next = Quaternion::RotateTowards(current, to, 7.0f);
        // Each step covers 7 degrees or whatever remains, so the last one is shorter and does not
        // pass the target.
        EXPECT_NEAR(Quaternion::Angle(current, next), Mathf::Min(7.0f, before), 0.02f);
        EXPECT_LE(Quaternion::Angle(next, to), before);
        current = next;
        ++steps;
    }
    // The count is the total divided by 7 and rounded up, which would be exceeded if the steps
    // left the direct arc.
    EXPECT_EQ(steps, Mathf::CeilToInt(total / 7.0f));
    // A step larger than the whole way gives the target itself.
    EXPECT_EQ(Quaternion::RotateTowards(from, to, 1000.0f), to);
}

TEST(QuaternionTest, SlerpFollowsTheArcAndClampsT) {
    const Quaternion end = Quaternion::AngleAxis(90.0f, Vector3::up());
    ExpectSameRotation(Quaternion::Slerp(Quaternion::identity(), end, 0.5f),
                       Quaternion::AngleAxis(45.0f, Vector3::up()));
    ExpectSameRotation(Quaternion::Slerp(Quaternion::identity(), end, 2.0f), end);
    // Without the clamp, t = 2 carries on along the same arc to twice the 90 degrees.
    ExpectSameRotation(Quaternion::SlerpUnclamped(Quaternion::identity(), end, 2.0f),
                       Quaternion::AngleAxis(180.0f, Vector3::up()));
    // The stored sign of the target must not send it the long way round.
    const Quaternion negated{-end.x, -end.y, -end.z, -end.w};
    // The dot product with the start is negative here, so one side has to be negated before
    // blending. Otherwise the path would run through 270 degrees instead of 90.
    ExpectSameRotation(Quaternion::Slerp(Quaternion::identity(), negated, 0.5f),
                       Quaternion::AngleAxis(45.0f, Vector3::up()));
    // Halfway between two rotations, the straight blend and the arc meet by symmetry, so Lerp can
    // be held to the same 45 degrees.
    ExpectSameRotation(Quaternion::Lerp(Quaternion::identity(), negated, 0.5f),
                       Quaternion::AngleAxis(45.0f, Vector3::up()));
}

TEST(QuaternionTest, InverseUndoesTheRotation) {
    const Quaternion q = Quaternion::Euler(12.0f, -70.0f, 33.0f);
    EXPECT_EQ(q * Quaternion::Inverse(q), Quaternion::identity());
    const Vector3 v{1.0f, -2.0f, 0.5f};
    // Reads right to left: q turns v first, then the inverse brings it back.
    ExpectNear(Quaternion::Inverse(q) * (q * v), v);
}

TEST(QuaternionTest, ToAngleAxisRecoversAngleAxis) {
    float angle = 0.0f;
    Vector3 axis;
    Quaternion::AngleAxis(-120.0f, Vector3(0.0f, 3.0f, 0.0f)).ToAngleAxis(angle, axis);
    // A turn of -120 about up is the same as 120 about down. The angle comes back positive, the
    // axis is flipped to match, and its length of 3 is gone.
    EXPECT_NEAR(angle, 120.0f, 1e-3f);
    ExpectNear(axis, Vector3::down());
}

TEST(QuaternionTest, ProductAppliesTheRightOperandFirst) {
    const Quaternion yaw = Quaternion::AngleAxis(90.0f, Vector3::up());
    const Quaternion pitch = Quaternion::AngleAxis(90.0f, Vector3::right());
    const Vector3 v = Vector3::forward();
    // Pitching sends forward to down, and the yaw leaves it there. Yaw first would give right,
    // which the pitch then leaves alone, so a swapped order shows.
    ExpectNear((yaw * pitch) * v, yaw * (pitch * v));
}

TEST(QuaternionTest, NormalizeOfZeroIsIdentity) {
    // Dividing by a length of zero would give NaN, so this input is answered with the identity.
    EXPECT_EQ(Quaternion(0.0f, 0.0f, 0.0f, 0.0f).normalized(), Quaternion::identity());
    // The length is sqrt(8), so both non-zero parts shrink from 2 to about 0.707.
    const Quaternion q = Quaternion(0.0f, 2.0f, 0.0f, 2.0f).normalized();
    EXPECT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-6f);
}

}  // namespace
