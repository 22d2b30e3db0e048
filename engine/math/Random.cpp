#include "engine/math/Random.h"

#include <cmath>
#include <random>

#include "engine/math/Mathf.h"

namespace engine {
namespace {

constexpr uint64_t kMultiplier = 6364136223846793005ULL;
// pcg32's default stream (54), so Random(42) draws the numbers of pcg32's published demo.
constexpr uint64_t kIncrement = (54ULL << 1u) | 1u;
// Value() draws from a 24-bit grid: every step is exact in a float and both 0 and 1 come up.
constexpr uint32_t kValueSteps = (1u << 24) - 1;

}  // namespace

uint64_t Random::EntropySeed() {
    std::random_device entropy;
    return (static_cast<uint64_t>(entropy()) << 32u) | entropy();
}

void Random::Seed(uint64_t seed) {
    state_ = 0;
    NextUInt();
    state_ += seed;
    NextUInt();
}

uint32_t Random::NextUInt() {
    const uint64_t old = state_;
    state_ = old * kMultiplier + kIncrement;
    const auto xorShifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<uint32_t>(old >> 59u);
    return (xorShifted >> rot) | (xorShifted << ((32u - rot) & 31u));
}

uint32_t Random::Below(uint32_t bound) {
    uint64_t product = static_cast<uint64_t>(NextUInt()) * bound;
    auto low = static_cast<uint32_t>(product);
    if (low < bound) {
        const uint32_t threshold = (0u - bound) % bound;
        while (low < threshold) {
            product = static_cast<uint64_t>(NextUInt()) * bound;
            low = static_cast<uint32_t>(product);
        }
    }
    return static_cast<uint32_t>(product >> 32u);
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // The span of two ints always fits 32 unsigned bits.
    const auto span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(static_cast<int64_t>(minInclusive) + Below(span));
}

float Random::Value() {
    return static_cast<float>(NextUInt() >> 8u) / static_cast<float>(kValueSteps);
}

float Random::Range(float minInclusive, float maxInclusive) {
    const float t = Value();
    // Weighted form hits both ends exactly at t = 0 and t = 1; the clamp keeps rounding inside.
    const float v = minInclusive * (1.0f - t) + maxInclusive * t;
    const float low = Mathf::Min(minInclusive, maxInclusive);
    const float high = Mathf::Max(minInclusive, maxInclusive);
    return Mathf::Clamp(v, low, high);
}

Vector2 Random::InsideUnitCircle() {
    for (;;) {
        const Vector2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (p.sqrMagnitude() <= 1.0f) return p;
    }
}

Vector3 Random::InsideUnitSphere() {
    for (;;) {
        const Vector3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (p.sqrMagnitude() <= 1.0f) return p;
    }
}

Vector3 Random::OnUnitSphere() {
    for (;;) {
        const Vector3 p = InsideUnitSphere();
        // Points near the centre have no reliable direction.
        const float sqrMag = p.sqrMagnitude();
        if (sqrMag > 1e-4f) return p / std::sqrt(sqrMag);
    }
}

Quaternion Random::Rotation() {
    // Shoemake's uniform rotation from three uniform numbers.
    const float u1 = Value();
    const float u2 = Value() * 2.0f * Mathf::PI;
    const float u3 = Value() * 2.0f * Mathf::PI;
    const float a = std::sqrt(1.0f - u1);
    const float b = std::sqrt(u1);
    return Quaternion(a * std::sin(u2), a * std::cos(u2), b * std::sin(u3), b * std::cos(u3)).normalized();
}

}  // namespace engine
