/*
 * Checks the numeric helpers against values worked out by hand: remapping, rounding, curves,
 * easing, vector edits and random vectors. Most tests run a table of inputs and expected results
 * through one function and compare with float tolerance. The tables include the awkward inputs,
 * such as empty ranges, exact halves, overflowing factors and curve parameters outside 0 to 1. The
 * random test uses two generators with one seed to pin down the order of the draws.
 */
#include <gtest/gtest.h>

#include "framework/Toolbox/BezierCurve.h"
#include "framework/Toolbox/ExtensionMethods.h"
#include "framework/Toolbox/UtilsEase.h"
#include "framework/Toolbox/VqVectorExtensions.h"
#include "tests/support/VectorNear.h"

using namespace engine;
using namespace Velquin;

using engine::test::ExpectFloatEq;

TEST(Remap, ClampsToTheSourceRangeThenMapsLinearly) {
    // The position in the source range is carried over to the target, which may run downwards. 2.5
    // in 0..10 is a quarter of the way, giving 12.5 in 10..20; 8 in 0..10 gives 20 in 100..0.
    // Values outside the source range stop at its ends.
    struct Case {
        float value, from1, to1, from2, to2, result;
    } const cases[] = {
        {5, 0, 10, 0, 100, 50}, {-5, 0, 10, 0, 100, 0},       {15, 0, 10, 0, 100, 100},
        {5, 0, 10, 100, 0, 50}, {2.5f, 0, 10, 10, 20, 12.5f}, {8, 0, 10, 100, 0, 20},
        {3, 2, 2, 7, 9, 7},  // an empty source range gives the start of the target instead of NaN
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(ExtensionMethods::Remap(c.value, c.from1, c.to1, c.from2, c.to2), c.result)
            << c.value;
}

TEST(Round, SnapsEachComponentToDecimalPlacesWithHalvesToEven) {
    // The component is scaled by a power of ten, rounded and scaled back. At one place 0.25
    // becomes 2.5, rounds to the even 2 and gives 0.2; 0.35f scales to 3.5 in float arithmetic,
    // rounds to 4 and gives 0.4.
    struct Case {
        Vector3 in;
        int places;
        Vector3 out;
    } const cases[] = {
        {{2.5f, 3.5f, 0.0f}, 0, {2.0f, 4.0f, 0.0f}},
        {{-2.5f, -3.5f, 1.4999f}, 0, {-2.0f, -4.0f, 1.0f}},
        {{0.25f, 0.35f, -0.25f}, 1, {0.2f, 0.4f, -0.2f}},
        {{1.005f, 1.2345f, -7.777f}, 2, {1.0f, 1.23f, -7.78f}},
        {{2.5f, 7.4f, -0.6f}, -3, {2.0f, 7.0f, -1.0f}},        // no places below zero
        {{1e10f, -3e9f, 0.5f}, 0, {1e10f, -3e9f, 0.0f}},       // beyond the int range, no saturation
        {{1.2345f, 0.0f, -3.0f}, 50, {1.2345f, 0.0f, -3.0f}},  // the factor overflows: unchanged, not NaN
    };
    for (const Case& c : cases) ExpectFloatEq(ExtensionMethods::Round(c.in, c.places), c.out, "Round");
    // The two-component overload follows the same rule: 2.5 already fits in one decimal place and
    // is unchanged.
    const Vector2 flat = ExtensionMethods::Round(Vector2(0.25f, 2.5f), 1);
    EXPECT_FLOAT_EQ(flat.x, 0.2f);
    EXPECT_FLOAT_EQ(flat.y, 2.5f);
}

TEST(BezierCurve, InterpolatesWithoutClamping) {
    // The parameter is not limited to 0..1, so 1.5 goes half a length past the end: 10 * 1.5 = 15.
    ExpectFloatEq(BezierCurve::Lerp({0, 0, 0}, {10, -2, 4}, 1.5f), {15, -3, 6}, "lerp past the end");
    ExpectFloatEq(BezierCurve::Lerp({0, 0, 0}, {10, -2, 4}, -0.5f), {-5, 1, -2}, "lerp before the start");
    const Vector3 a{0, 0, 0}, b{1, 2, 0}, c{2, 0, 0};
    ExpectFloatEq(BezierCurve::QuadraticCurve(a, b, c, 0.0f), a, "quadratic start");
    // At 0.5 the weights are 1/4, 1/2 and 1/4, so x = 0.5 + 0.5 = 1 and y = 2 / 2 = 1. The curve
    // passes below the control point b.
    ExpectFloatEq(BezierCurve::QuadraticCurve(a, b, c, 0.5f), {1, 1, 0}, "quadratic middle");
    ExpectFloatEq(BezierCurve::QuadraticCurve(a, b, c, 1.0f), c, "quadratic end");
    const Vector3 p0{0, 0, 0}, p1{0, 1, 0}, p2{1, 1, 0}, p3{1, 0, 0};
    ExpectFloatEq(BezierCurve::CubicCurve(p0, p1, p2, p3, 0.5f), {0.5f, 0.75f, 0}, "cubic middle");
    ExpectFloatEq(BezierCurve::CubicCurve(p0, p1, p2, p3, 1.0f), p3, "cubic end");
    // At 2 the four weights are -1, 6, -12 and 8, which still add up to 1. So x = -12 + 8 = -4 and
    // y = 6 - 12 = -6.
    ExpectFloatEq(BezierCurve::CubicCurve(p0, p1, p2, p3, 2.0f), {-4, -6, 0}, "cubic extrapolated");
}

TEST(UtilsEase, CurvesAtQuarterPoints) {
    struct Case {
        const char* name;
        // A plain function pointer, so the easing functions must keep the signature float(float)
        // to fit in the table.
        float (*ease)(float);
        float at[5];  // t = 0, 0.25, 0.5, 0.75, 1
    } const cases[] = {
        {"InQuad", UtilsEase::InQuad, {0, 0.0625f, 0.25f, 0.5625f, 1}},
        {"OutQuad", UtilsEase::OutQuad, {0, 0.4375f, 0.75f, 0.9375f, 1}},
        {"InOutQuad", UtilsEase::InOutQuad, {0, 0.125f, 0.5f, 0.875f, 1}},
        {"InCubic", UtilsEase::InCubic, {0, 0.015625f, 0.125f, 0.421875f, 1}},
        {"OutCubic", UtilsEase::OutCubic, {0, 0.578125f, 0.875f, 0.984375f, 1}},
        {"InOutCubic", UtilsEase::InOutCubic, {0, 0.0625f, 0.5f, 0.9375f, 1}},
        {"InQuart", UtilsEase::InQuart, {0, 0.00390625f, 0.0625f, 0.31640625f, 1}},
        {"OutQuart", UtilsEase::OutQuart, {0, 0.68359375f, 0.9375f, 0.99609375f, 1}},
        {"InOutQuart", UtilsEase::InOutQuart, {0, 0.03125f, 0.5f, 0.96875f, 1}},
        {"InQuint", UtilsEase::InQuint, {0, 0.0009765625f, 0.03125f, 0.2373046875f, 1}},
        {"OutQuint", UtilsEase::OutQuint, {0, 0.7626953125f, 0.96875f, 0.9990234375f, 1}},
        {"InOutQuint", UtilsEase::InOutQuint, {0, 0.015625f, 0.5f, 0.984375f, 1}},
    };
    for (const Case& c : cases)
        for (int i = 0; i < 5; ++i)
            EXPECT_FLOAT_EQ(c.ease(0.25f * static_cast<float>(i)), c.at[i]) << c.name << " " << i;
}

TEST(VqVectorExtensions, FlattensOntoTheGroundAndReplacesOneComponent) {
    // The second component of the flat vector becomes z and y is set to 0. ToFlatVector2 goes the
    // other way, taking x and z and dropping the height.
    ExpectFloatEq(VqVectorExtensions::ToFlatVector3XZ({3, 4}), {3, 0, 4}, "xz");
    const Vector2 ground = VqVectorExtensions::ToFlatVector2({3, 9, 4});
    EXPECT_FLOAT_EQ(ground.x, 3);
    EXPECT_FLOAT_EQ(ground.y, 4);
    ExpectFloatEq(VqVectorExtensions::ToFlattened({3, 9, 4}), {3, 0, 4}, "flattened");
    const Vector3 v{1, 2, 3};
    ExpectFloatEq(VqVectorExtensions::SetX(v, 7), {7, 2, 3}, "x");
    ExpectFloatEq(VqVectorExtensions::SetY(v, 7), {1, 7, 3}, "y");
    ExpectFloatEq(VqVectorExtensions::SetZ(v, 7), {1, 2, 7}, "z");
    EXPECT_FLOAT_EQ(VqVectorExtensions::SetY(Vector2(1, 2), 7).y, 7);
}

TEST(ExtensionMethodsRandom, DrawsEachComponentInRangeTimesItsForce) {
    engine::Random rng(7);
    for (int i = 0; i < 200; ++i) {
        // One range, -1 to 2, serves the three components, and each draw is multiplied by its own
        // force: y by 10 gives -10 to 20, z by 0 gives 0. The leading vector of 100s does not show
        // in the result.
        const Vector3 v = ExtensionMethods::Random({100, 100, 100}, -1.0f, 2.0f, 1.0f, 10.0f, 0.0f, rng);
        EXPECT_GE(v.x, -1.0f);
        EXPECT_LE(v.x, 2.0f);
        EXPECT_GE(v.y, -10.0f);
        EXPECT_LE(v.y, 20.0f);
        EXPECT_FLOAT_EQ(v.z, 0.0f);
    }
    engine::Random a(3), b(3);
    const Vector3 v = ExtensionMethods::Random({}, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f, a);
    // Declarators are initialised from left to right, so the draws are certain to happen in x, y,
    // z order. Function call arguments would give no such guarantee.
    const float x = b.Range(0.0f, 1.0f), y = b.Range(0.0f, 1.0f), z = b.Range(0.0f, 1.0f);
    ExpectFloatEq(v, {x, y, z}, "three independent draws in x, y, z order");
}
