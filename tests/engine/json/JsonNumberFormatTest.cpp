/*
 * Pins the exact decimal text that JsonNumberFormat gives floats and doubles, then checks that
 * this text loses nothing. The two tables compare literal strings. The two random tests format a
 * value, wrap it in a one-element array, read it back with FromJson and compare bit patterns. Both
 * generators have fixed seeds, so a failure shows up again on the next run.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>

#include "engine/json/JsonNumberFormat.h"
#include "engine/json/JsonRecord.h"

using namespace engine;

namespace {

struct FloatCase {
    float value;
    const char* text;
};

TEST(JsonNumberFormat, FloatsUseTheShortestRoundTripFormWithAPointOrExponent) {
    // 999999999.0f is not a float of its own: it rounds to 1000000000, the same value as 1e9f, so
    // both rows expect an exponent. At the small end 0.0001 stays plain and 0.00001 becomes 1E-05.
    const FloatCase cases[] = {
        {1.0f, "1.0"},
        {0.0f, "0.0"},
        {-0.0f, "-0.0"},
        {0.1f, "0.1"},
        {-2.5f, "-2.5"},
        {100.0f, "100.0"},
        {1.0f / 3.0f, "0.33333334"},
        {16777216.0f, "16777216.0"},
        {123456789.0f, "123456790.0"},  // nearest float is 123456792; 8 digits are enough
        {999999999.0f, "1E+09"},
        {1e9f, "1E+09"},
        {1.5e10f, "1.5E+10"},
        {3.4028235e38f, "3.4028235E+38"},
        {0.0001f, "0.0001"},
        {0.00012f, "0.00012"},
        {0.00001f, "1E-05"},
        {1.17549435e-38f, "1.1754944E-38"},
        {1e-45f, "1E-45"},
    };
    for (const FloatCase& c : cases) EXPECT_EQ(JsonNumberFormat::Float(c.value), c.text) << c.text;
}

struct DoubleCase {
    double value;
    const char* text;
};

TEST(JsonNumberFormat, DoublesSwitchToAnExponentBeyondSeventeenDigits) {
    const DoubleCase cases[] = {
        {1.0, "1.0"},
        {0.1, "0.1"},
        {1.0 / 3.0, "0.3333333333333333"},
        {1e15, "1000000000000000.0"},
        {1e17, "1E+17"},
        {123456789012345678.0, "1.2345678901234568E+17"},
        {1e-5, "1E-05"},
        {-123.456, "-123.456"},
        {1.7976931348623157e308, "1.7976931348623157E+308"},
    };
    for (const DoubleCase& c : cases) EXPECT_EQ(JsonNumberFormat::Double(c.value), c.text) << c.text;
}

// Every finite float must read back bit for bit through our own reader.
TEST(JsonNumberFormat, RandomFloatsReadBackExactly) {
    std::mt19937 random(7);
    int checked = 0;
    while (checked < 100000) {
        // Random bits rather than a random range let every exponent turn up, subnormals included.
        const float value = std::bit_cast<float>(static_cast<uint32_t>(random()));
        if (!std::isfinite(value)) continue;
        ++checked;
        const std::string text = "[" + JsonNumberFormat::Float(value) + "]";
        std::vector<float> back;
        ASSERT_TRUE(FromJson(text, back)) << text;
        // Comparing bits tells -0.0 from 0.0, which == would treat as equal.
        ASSERT_EQ(std::bit_cast<uint32_t>(back.at(0)), std::bit_cast<uint32_t>(value)) << text;
    }
}

TEST(JsonNumberFormat, RandomDoublesReadBackExactly) {
    std::mt19937_64 random(11);
    int checked = 0;
    while (checked < 50000) {
        const double value = std::bit_cast<double>(static_cast<uint64_t>(random()));
        if (!std::isfinite(value)) continue;
        ++checked;
        const std::string text = "[" + JsonNumberFormat::Double(value) + "]";
        std::vector<double> back;
        ASSERT_TRUE(FromJson(text, back)) << text;
        ASSERT_EQ(std::bit_cast<uint64_t>(back.at(0)), std::bit_cast<uint64_t>(value)) << text;
    }
}

}  // namespace
