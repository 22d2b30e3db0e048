/*
 * Checks EaseValue against known points on the curves and at both ends of each curve in the enum
 * range from Linear to InOutBack.
 */
#include <gtest/gtest.h>

#include "engine/tween/Ease.h"

using namespace engine;

namespace {
struct EaseCase {
    Ease ease;
    // Progress through the tween, from 0 to 1. The result may leave that range: the Back curves
    // dip below 0 or pass 1.
    float t;
    float expected;
};

// Hand-computed from the curves' formulas (s = 1.70158; InOutBack widens s by 1.525).
constexpr EaseCase kCases[] = {
    {Ease::Linear, 0.25f, 0.25f},          {Ease::InQuad, 0.5f, 0.25f},
    {Ease::OutQuad, 0.5f, 0.75f},          {Ease::OutQuad, 0.25f, 0.4375f},
    {Ease::InOutQuad, 0.25f, 0.125f},      {Ease::InOutQuad, 0.75f, 0.875f},
    {Ease::InSine, 0.5f, 0.2928932f},      {Ease::OutSine, 0.5f, 0.7071068f},
    {Ease::InOutSine, 0.25f, 0.1464466f},  {Ease::InOutSine, 0.5f, 0.5f},
    {Ease::InCubic, 0.5f, 0.125f},         {Ease::OutCubic, 0.5f, 0.875f},
    {Ease::InOutCubic, 0.25f, 0.0625f},    {Ease::InOutCubic, 0.75f, 0.9375f},
    {Ease::InBack, 0.5f, -0.0876975f},     {Ease::OutBack, 0.5f, 1.0876975f},
    {Ease::InOutBack, 0.25f, -0.0996818f}, {Ease::InOutBack, 0.75f, 1.0996818f},
    {Ease::OutQuart, 0.5f, 0.9375f},       {Ease::InOutQuint, 0.25f, 0.015625f},
    {Ease::OutExpo, 0.5f, 0.96875f},       {Ease::InCirc, 0.6f, 0.2f},
};
}  // namespace

TEST(EaseTest, CurvesGiveTheirValuesAtSamplePoints) {
    for (const EaseCase& c : kCases)
        EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-5f)
            << "ease " << static_cast<int>(c.ease) << " t " << c.t;
}

TEST(EaseTest, EveryCurveRunsFromZeroToOne) {
    // Relies on Linear being the first and InOutBack the last enumerator; a curve added outside
    // that range is not covered.
    for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::InOutBack); ++e) {
        EXPECT_NEAR(EaseValue(static_cast<Ease>(e), 0.0f), 0.0f, 1e-5f) << "ease " << e;
        // Some formulas do not reach 1 by themselves: 1 - 2^(-10t), which fits the OutExpo sample,
        // gives about 0.99902 at t = 1, well outside the tolerance.
        EXPECT_NEAR(EaseValue(static_cast<Ease>(e), 1.0f), 1.0f, 1e-5f) << "ease " << e;
    }
}
