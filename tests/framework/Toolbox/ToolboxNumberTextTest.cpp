/*
 * Fixes the exact text that the number formatters produce for display. Each test feeds a table of
 * values to one formatter and compares whole strings, so a changed digit, sign or suffix fails.
 * The expected texts depend on how a float is stored, and several rows therefore sit on rounding
 * halves, on thresholds or at the limits of the type. Infinite, NaN and out-of-range inputs have a
 * defined text too.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>

#include "framework/Toolbox/ExtensionMethods.h"
#include "framework/Toolbox/VqFloatExtensions.h"
#include "framework/Toolbox/VqIntegerExtensions.h"
#include "framework/Toolbox/VqNumberFormat.h"

using namespace Velquin;

namespace {
// The text is compared with a std::string result, so the comparison is by content and not by
// pointer.
struct FloatText {
    float value;
    const char* text;
};
struct IntText {
    int value;
    const char* text;
};
}  // namespace

TEST(ConvertFloat, ShortensByThousandsCuttingTheDecimalTowardsMinusInfinity) {
    // The next unit starts at 900 of the current one, not at 1000, so 900 is "0.9k" and 999999 is
    // "0.9M". The decimal is cut, not rounded: 1999 gives "1.9k". A zero decimal is left out, as
    // in "1M". Letter pairs advance by one per factor of 1000, from "aa" at 1e15 to "af" at 1e30.
    const FloatText cases[] = {
        {0.0f, "0"},
        {899.0f, "899"},
        {900.0f, "0.9k"},
        {950.0f, "0.9k"},
        {1234.0f, "1.2k"},
        {1500.0f, "1.5k"},
        {1999.0f, "1.9k"},
        {999999.0f, "0.9M"},
        {1000000.0f, "1M"},
        {25000000.0f, "25M"},
        {123456789.0f, "123.4M"},
        {9e8f, "0.9B"},
        {1e9f, "1B"},
        {1e15f, "1aa"},
        {1e30f, "1af"},
        {std::numeric_limits<float>::max(), "340.2ah"},
    };
    for (const FloatText& c : cases) EXPECT_EQ(ExtensionMethods::ConvertFloat(c.value), c.text) << c.value;
}

TEST(ConvertFloat, SmallFractionsNegativesAndNonFiniteValuesKeepTheirOwnForm) {
    // Negative values get no suffix whatever their size, so -1500 stays as it is. Whole numbers
    // print without a decimal, while fractions are rounded to one place; a rounded zero keeps its
    // sign, as in "-0.0".
    const FloatText cases[] = {
        {899.5f, "899.5"},
        {899.96f, "900.0"},  // under 900, so no suffix, then rounded to one decimal
        {12.34f, "12.3"},
        {0.25f, "0.2"},  // exact halves go to the even digit
        {0.75f, "0.8"},
        {0.04f, "0.0"},
        {-5.0f, "-5"},
        {-1500.0f, "-1500"},
        {-2.5f, "-2.5"},
        {-0.04f, "-0.0"},
        {-1e10f, "-1E+10"},
        {-0.0f, "-0"},
        {std::numeric_limits<float>::infinity(), "\u221E"},
        {-std::numeric_limits<float>::infinity(), "-\u221E"},
        {std::nanf(""), "NaN"},
    };
    for (const FloatText& c : cases) EXPECT_EQ(ExtensionMethods::ConvertFloat(c.value), c.text) << c.value;
}

TEST(VqNumberFormat, GeneralFormIsTheShortestRoundTripWithNinePlacesBeforeAnExponent) {
    // 123456789 is held as the float 123456792. The shortest digits that read back to it are
    // 12345679, padded with a zero to "123456790". Nine digits before the point still print in
    // full, so 1e8 is plain and 1e9 takes an exponent of at least two digits.
    const FloatText cases[] = {
        {0.0f, "0"},
        {1.0f, "1"},
        {-60.0f, "-60"},
        {0.1f, "0.1"},
        {1.5f, "1.5"},
        {16777216.0f, "16777216"},
        {123456789.0f, "123456790"},
        {1e8f, "100000000"},
        {1e9f, "1E+09"},
        {1.5e10f, "1.5E+10"},
        {0.0001f, "0.0001"},
        {0.00001f, "1E-05"},
        {1.25e-5f, "1.25E-05"},
        {3.4028235e38f, "3.4028235E+38"},
    };
    for (const FloatText& c : cases) EXPECT_EQ(VqNumberFormat::General(c.value), c.text) << c.text;
}

TEST(VqNumberFormat, FixedFormRoundsTheExactBinaryValue) {
    EXPECT_EQ(VqNumberFormat::Fixed(0.35f, 1), "0.3") << "0.35f is 0.34999999...";
    // 1.05f is stored slightly below 1.05, so it is not a half and goes down. The values 2.5, 3.5
    // and -1.25 are exact in binary, and these true halves go to the even digit.
    EXPECT_EQ(VqNumberFormat::Fixed(1.05f, 1), "1.0");
    EXPECT_EQ(VqNumberFormat::Fixed(2.5f, 0), "2");
    EXPECT_EQ(VqNumberFormat::Fixed(3.5f, 0), "4");
    EXPECT_EQ(VqNumberFormat::Fixed(-1.25f, 1), "-1.2");
    EXPECT_EQ(VqNumberFormat::Fixed(1e20f, 1), "100000002004087734272.0");
}

TEST(VqIntegerExtensions, ToDisplayGroupsThousandsWithCommas) {
    // The sign does not count as a digit, so -999 gets no comma. INT_MIN has no positive
    // counterpart in int, so its magnitude cannot be obtained by negating it as an int.
    const IntText cases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1,000"},
        {-999, "-999"},
        {-1000, "-1,000"},
        {100000, "100,000"},
        {1234567, "1,234,567"},
        {INT_MAX, "2,147,483,647"},
        {INT_MIN, "-2,147,483,648"},
    };
    for (const IntText& c : cases) EXPECT_EQ(VqIntegerExtensions::ToDisplay(c.value), c.text);
}

TEST(VqIntegerExtensions, OrdinalSuffixFollowsTheLastDigitsOfTheText) {
    // Endings 11, 12 and 13 take "th" even after further digits, as in 111 and 1013, while 21 to
    // 23 follow their last digit. A minus sign makes no difference.
    const IntText cases[] = {
        {0, "0th"},     {1, "1st"},     {2, "2nd"},       {3, "3rd"},   {4, "4th"},     {11, "11th"},
        {12, "12th"},   {13, "13th"},   {21, "21st"},     {22, "22nd"}, {23, "23rd"},   {101, "101st"},
        {111, "111th"}, {112, "112th"}, {1013, "1013th"}, {-1, "-1st"}, {-11, "-11th"},
    };
    for (const IntText& c : cases) EXPECT_EQ(VqIntegerExtensions::ToStringWithSuffix(c.value), c.text);
}

TEST(VqFloatExtensions, ToStringTimeShowsTruncatedMinutesAndSeconds) {
    // The fraction is cut, so 75.9 becomes 75 seconds, shown as 1 minute 15. Minutes do not roll
    // over into hours. Negative values and NaN show zero, and huge values stop at INT_MAX seconds:
    // 35791394 * 60 + 7 = 2147483647.
    const FloatText cases[] = {
        {75.9f, "01:15"},         {0.0f, "00:00"},        {0.99f, "00:00"},    {59.999f, "00:59"},
        {60.0f, "01:00"},         {3599.0f, "59:59"},     {6000.0f, "100:00"}, {-1.5f, "00:00"},
        {std::nanf(""), "00:00"}, {1e30f, "35791394:07"},
    };
    for (const FloatText& c : cases) EXPECT_EQ(VqFloatExtensions::ToStringTime(c.value), c.text) << c.value;
}
