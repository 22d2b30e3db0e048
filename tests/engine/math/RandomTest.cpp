#include "engine/math/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <vector>

using namespace engine;

namespace {

// Takes the generator by reference, so a second call continues the sequence instead of repeating
// it.
std::vector<uint32_t> Draw(Random& random, int count) {
    std::vector<uint32_t> values;
    for (int i = 0; i < count; ++i) values.push_back(random.NextUInt());
    return values;
}

TEST(RandomTest, MatchesThePublishedPcg32Sequence) {
    // The PCG reference demo's first outputs for seed 42 on stream 54: draws are the same everywhere.
    Random random(42);
    const std::vector<uint32_t> expected = {0xa15c02b7u, 0x7b47f409u, 0xba1d3330u,
                                            0x83d2f293u, 0xbfa4784bu, 0xcbed606eu};
    EXPECT_EQ(Draw(random, 6), expected);
}

TEST(RandomTest, SameSeedGivesTheSameDrawsAndSeedRestarts) {
    Random a(1234);
    Random b(1234);
    Random other(1235);
    const std::vector<uint32_t> first = Draw(a, 50);
    EXPECT_EQ(first, Draw(b, 50));
    EXPECT_NE(first, Draw(other, 50));
    // The generator is 50 draws in by now, so equality here proves that Seed discards the advanced
    // state.
    a.Seed(1234);
    EXPECT_EQ(first, Draw(a, 50));
}

TEST(RandomTest, EntropySeedsDifferFromCallToCall) {
    std::vector<uint64_t> seeds;
    for (int i = 0; i < 8; ++i) seeds.push_back(Random::EntropySeed());
    // Sorting puts equal seeds side by side for adjacent_find and leaves the largest last for the
    // high-half check.
    std::sort(seeds.begin(), seeds.end());
    EXPECT_EQ(std::adjacent_find(seeds.begin(), seeds.end()), seeds.end());
    EXPECT_NE(seeds.back() >> 32u, 0u) << "the high half is drawn too";
}

TEST(RandomTest, IntegerRangeNeverReachesTheTopAndCoversTheRest) {
    Random random(7);
    std::array<int, 6> counts{};
    constexpr int kDraws = 60000;
    for (int i = 0; i < kDraws; ++i) {
        const int v = random.Range(-2, 4);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 4);
        // Maps -2..3 to slots 0..5. The fatal asserts above must come first, as they leave the
        // test before a stray value could index outside the array.
        ++counts[v + 2];
    }
    // Each value should get about a sixth; 5% slack is far beyond the sampling noise here.
    for (const int count : counts) EXPECT_NEAR(count, kDraws / 6, kDraws / 6 * 0.05);
}

TEST(RandomTest, IntegerRangeHandlesEmptyAndFullSpans) {
    Random random(9);
    // An empty or reversed range returns its lower argument.
    EXPECT_EQ(random.Range(5, 5), 5);
    EXPECT_EQ(random.Range(5, 2), 5);
    EXPECT_EQ(random.Range(3, 4), 3);
    bool sawNegative = false;
    bool sawPositive = false;
    for (int i = 0; i < 200; ++i) {
        // This span is 2^32 - 1, too wide for an int, so computing it in signed arithmetic would
        // overflow.
        const int v = random.Range(INT_MIN, INT_MAX);
        ASSERT_LT(v, INT_MAX);
        sawNegative |= v < 0;
        sawPositive |= v > 0;
    }
    EXPECT_TRUE(sawNegative && sawPositive);
}

TEST(RandomTest, FloatRangeReachesBothEndsAndStaysInside) {
    Random random(2024);
    constexpr float kMin = -1.7f;
    constexpr float kMax = 2.3f;
    // The flags need exact equality with the ends; 400 million draws give about 24 expected hits
    // on each.
    bool sawMin = false;
    bool sawMax = false;
    // Each end has a chance of 1 in 2^24 per draw, so this many draws find both almost surely.
    for (int i = 0; i < 400'000'000 && !(sawMin && sawMax); ++i) {
        const float v = random.Range(kMin, kMax);
        ASSERT_GE(v, kMin);
        ASSERT_LE(v, kMax);
        sawMin |= v == kMin;
        sawMax |= v == kMax;
    }
    EXPECT_TRUE(sawMin);
    EXPECT_TRUE(sawMax);
}

TEST(RandomTest, ValueAveragesOneHalf) {
    Random random(11);
    double sum = 0.0;
    constexpr int kDraws = 100000;
    for (int i = 0; i < kDraws; ++i) {
        const float v = random.Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        sum += v;
    }
    // The mean of 100000 uniform draws strays by about 0.0009, so 0.005 is over five deviations.
    EXPECT_NEAR(sum / kDraws, 0.5, 0.005);
}

TEST(RandomTest, GeometricDrawsLieWhereTheySay) {
    Random random(3);
    Vector3 sumDirections;
    for (int i = 0; i < 2000; ++i) {
        EXPECT_LE(random.InsideUnitCircle().sqrMagnitude(), 1.0f);
        EXPECT_LE(random.InsideUnitSphere().sqrMagnitude(), 1.0f);
        const Vector3 d = random.OnUnitSphere();
        EXPECT_NEAR(d.magnitude(), 1.0f, 1e-5f);
        // The mean of 2000 unit vectors has a length near 1/sqrt(2000), about 0.022, well under
        // the 0.1 allowed.
        sumDirections += d;
        const Quaternion q = random.Rotation();
        EXPECT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
    }
    // Uniform directions cancel out.
    EXPECT_LT((sumDirections / 2000.0f).magnitude(), 0.1f);
}

}  // namespace
