/*
 * Holds the longer scalar helpers: degree angles, the damped spring, and rounding that saturates.
 * The angle functions all rest on DeltaAngle, which picks the short way round, so their results
 * may lie outside 0..360.
 */
#include "engine/math/Mathf.h"

namespace engine {

float Mathf::DeltaAngle(float current, float target) {
    // From 10 to 350 the wrapped difference is 340, which becomes -20; from 350 to 10 it is -340,
    // which wraps to 20.
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

float Mathf::LerpAngle(float a, float b, float t) {
    return a + DeltaAngle(a, b) * Clamp01(t);
}

float Mathf::MoveTowardsAngle(float current, float target, float maxDelta) {
    const float delta = DeltaAngle(current, target);
    // Within reach, the caller's own target is returned rather than current + delta: 350 towards
    // 10 by 30 gives 10, but by 15 gives 365.
    if (-maxDelta < delta && delta < maxDelta) return target;
    return MoveTowards(current, current + delta, maxDelta);
}

float Mathf::SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                        float deltaTime) {
    if (deltaTime <= 0.0f) return current;
    // The floor keeps omega finite when smoothTime is zero or negative.
    smoothTime = Max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // Pade-like approximation of exp(-x), exact enough for frame-sized steps.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float maxChange = maxSpeed * smoothTime;
    // Limiting the distance to the target is what limits speed; target is then moved to match the
    // shortened distance.
    const float change = Clamp(current - target, -maxChange, maxChange);
    const float originalTarget = target;
    target = current - change;
    const float temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // Never pass the target.
    if ((originalTarget - current > 0.0f) == (output > originalTarget)) {
        // Reached when the step lands beyond the target from either side; the velocity is cleared
        // so the next call does not carry on past it.
        output = originalTarget;
        currentVelocity = 0.0f;
    }
    return output;
}

int64_t Mathf::RoundToLong(double d) {
    const double r = std::nearbyint(d);
    if (std::isnan(r)) return 0;
    // This literal rounds to 2^63 as a double, one above the largest int64_t, so equality must
    // saturate too.
    if (r >= 9223372036854775807.0) return std::numeric_limits<int64_t>::max();
    if (r <= -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(r);
}

int Mathf::NextPowerOfTwo(int value) {
    if (value <= 1) return 1;
    // Subtracting one first keeps exact powers: 8 becomes 7 and returns 8, while 9 becomes 8,
    // fills to 15 and returns 16. Values above 2^30 fill to the int maximum and saturate there.
    unsigned v = static_cast<unsigned>(value - 1);
    v |= v >> 1;
    v |= v >> 2;
    v |= v >> 4;
    v |= v >> 8;
    v |= v >> 16;
    return v >= static_cast<unsigned>(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max()
                                                                       : static_cast<int>(v + 1);
}

int Mathf::ToIntSaturated(double integral) {
    if (std::isnan(integral)) return 0;
    if (integral >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (integral <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(integral);
}

}  // namespace engine
