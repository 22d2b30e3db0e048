/*
 * Pins the results of the Mathf helpers at the points where plausible implementations differ:
 * halves, out-of-range conversions, signed zero, reversed ranges and angles across the 0/360 seam.
 * Most tests compare single calls with known values. The last one runs SmoothDamp over many
 * frames, feeding its value and velocity back in each time.
 */
#include "engine/math/Mathf.h"

#include <gtest/gtest.h>

#include <limits>

using namespace engine;

namespace {

struct RoundCase {
    float input;
    int expected;
};

TEST(MathfTest, RoundingSendsHalvesToTheEvenNeighbour) {
    // 10.5 and 11.5 go to 10 and 12, so a half moves to whichever neighbour is even, unlike
    // std::round, which would give 11 and 12. The -0.5 row accepts a result of -0.0, since it
    // compares equal to 0.
    const RoundCase cases[] = {
        {10.5f, 10}, {11.5f, 12},  {-10.5f, -10}, {-11.5f, -12}, {0.5f, 0}, {-0.5f, 0},  {1.5f, 2},
        {2.5f, 2},   {10.49f, 10}, {10.51f, 11},  {-2.51f, -3},  {3.0f, 3}, {-7.0f, -7},
    };
    for (const RoundCase& c : cases) {
        EXPECT_EQ(Mathf::RoundToInt(c.input), c.expected) << c.input;
        EXPECT_EQ(Mathf::Round(c.input), static_cast<float>(c.expected)) << c.input;
        EXPECT_EQ(Mathf::RoundToLong(c.input), c.expected) << c.input;
        EXPECT_EQ(Mathf::RoundHalfEven(c.input), static_cast<double>(c.expected)) << c.input;
    }
}

TEST(MathfTest, IntegerConversionsSaturateInsteadOfOverflowing) {
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    // Converting a float that does not fit an int is undefined in C++, so the range has to be
    // checked before the cast. NaN has no nearest limit and gives 0.
    EXPECT_EQ(Mathf::RoundToInt(1e20f), kMax);
    EXPECT_EQ(Mathf::FloorToInt(-1e20f), kMin);
    EXPECT_EQ(Mathf::CeilToInt(Mathf::Infinity), kMax);
    EXPECT_EQ(Mathf::RoundToInt(std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
    EXPECT_EQ(Mathf::CeilToInt(-0.5f), 0);
}

TEST(MathfTest, SignOfZeroIsPositive) {
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-3.0f), -1.0f);
}

TEST(MathfTest, LerpClampsButLerpUnclampedExtrapolates) {
    EXPECT_EQ(Mathf::Lerp(2.0f, 4.0f, 1.5f), 4.0f);
    EXPECT_EQ(Mathf::Lerp(2.0f, 4.0f, -1.0f), 2.0f);
    EXPECT_EQ(Mathf::LerpUnclamped(2.0f, 4.0f, 1.5f), 5.0f);
    EXPECT_EQ(Mathf::InverseLerp(2.0f, 4.0f, 3.0f), 0.5f);
    // An empty range would divide by zero; the answer is 0.
    EXPECT_EQ(Mathf::InverseLerp(2.0f, 2.0f, 3.0f), 0.0f);
    // With reversed ends 5 lies before the start: (5 - 4) / (2 - 4) is -0.5, which is clamped to
    // 0.
    EXPECT_EQ(Mathf::InverseLerp(4.0f, 2.0f, 5.0f), 0.0f);
}

TEST(MathfTest, MoveTowardsStopsAtTheTarget) {
    EXPECT_EQ(Mathf::MoveTowards(0.0f, 1.0f, 0.25f), 0.25f);
    // Only 0.1 is left, less than the step of 0.25, so the result is the target itself.
    EXPECT_EQ(Mathf::MoveTowards(0.9f, 1.0f, 0.25f), 1.0f);
    // The step is a distance without direction: it stays positive even when moving down.
    EXPECT_EQ(Mathf::MoveTowards(0.0f, -1.0f, 0.25f), -0.25f);
}

struct AngleCase {
    float current;
    float target;
    float delta;
};

TEST(MathfTest, DeltaAngleTakesTheShortWayRound) {
    // Exactly half a turn stays +180, while 190 becomes -170. Whole turns drop out first: from
    // -720 to 45 is 765 degrees, which leaves 45.
    const AngleCase cases[] = {
        {10.0f, 350.0f, -20.0f}, {350.0f, 10.0f, 20.0f},  {0.0f, 180.0f, 180.0f},
        {0.0f, 190.0f, -170.0f}, {-720.0f, 45.0f, 45.0f}, {90.0f, 90.0f, 0.0f},
    };
    for (const AngleCase& c : cases) {
        EXPECT_NEAR(Mathf::DeltaAngle(c.current, c.target), c.delta, 1e-4f)
            << c.current << " -> " << c.target;
    }
    // The result is not wrapped back below 360: 350 plus half of the 20 degree difference gives
    // 360, not 0.
    EXPECT_NEAR(Mathf::LerpAngle(350.0f, 10.0f, 0.5f), 360.0f, 1e-4f);
    EXPECT_NEAR(Mathf::MoveTowardsAngle(350.0f, 10.0f, 5.0f), 355.0f, 1e-4f);
    // The step of 30 covers the remaining 20 degrees, so the target is returned as given, 10 and
    // not 370.
    EXPECT_EQ(Mathf::MoveTowardsAngle(350.0f, 10.0f, 30.0f), 10.0f);
}

TEST(MathfTest, RepeatAndPingPongWrapIntoTheirRange) {
    EXPECT_NEAR(Mathf::Repeat(7.5f, 3.0f), 1.5f, 1e-6f);
    // A negative input wraps up into the range, where std::fmod would give -0.5.
    EXPECT_NEAR(Mathf::Repeat(-0.5f, 3.0f), 2.5f, 1e-6f);
    // Going up to 3 uses three of the four units and the last one comes back down to 2. A full
    // trip is 6 long, so 7 behaves like 1.
    EXPECT_NEAR(Mathf::PingPong(4.0f, 3.0f), 2.0f, 1e-6f);
    EXPECT_NEAR(Mathf::PingPong(7.0f, 3.0f), 1.0f, 1e-6f);
}

TEST(MathfTest, ApproximatelyScalesWithMagnitude) {
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 5e-7f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.00001f));
    // A gap of 0.5 passes at a million although 0.00001 fails at 1, since the tolerance grows with
    // the operands. Near zero it is so small that 1e-30 still counts as different.
    EXPECT_TRUE(Mathf::Approximately(1e6f, 1e6f + 0.5f));
    EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-30f));
}

TEST(MathfTest, SmoothDampReachesTheTargetWithoutOvershoot) {
    float value = 0.0f;
    // Passed by reference and updated by each call, so it has to persist between frames; resetting
    // it would restart the motion each time.
    float velocity = 0.0f;
    float previous = value;
    // 300 frames of 1/60 second make five seconds, many times the smoothing time of 0.3, which is
    // ample for the value to settle.
    for (int frame = 0; frame < 300; ++frame) {
        value = Mathf::SmoothDamp(value, 10.0f, velocity, 0.3f, Mathf::Infinity, 1.0f / 60.0f);
        ASSERT_LE(value, 10.0f);
        // Together with the upper bound this demands a steady rise: the value may neither pass 10
        // nor fall back between frames.
        ASSERT_GE(value, previous);
        previous = value;
    }
    EXPECT_NEAR(value, 10.0f, 1e-3f);
}

}  // namespace
