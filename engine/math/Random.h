#pragma once
// A seedable PCG32 generator of our own, so a seed gives the same draws on every platform and
// standard library. Integer ranges exclude the top; float ranges include both ends.
#include <cstdint>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class Random {
public:
    explicit Random(uint64_t seed = 0) { Seed(seed); }

    // A seed from the system's entropy source, different on every call: for runs that need not
    // repeat (log it, so the run can still be replayed).
    static uint64_t EntropySeed();

    // Restarts the sequence; the same seed always gives the same draws.
    void Seed(uint64_t seed);
    uint32_t NextUInt();
    // Uniform in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // Uniform in [minInclusive, maxInclusive]; both ends can come up.
    float Range(float minInclusive, float maxInclusive);
    // Uniform in [0, 1], both ends included.
    float Value();
    // Uniform inside the disc of radius 1.
    Vector2 InsideUnitCircle();
    // Uniform inside the ball of radius 1.
    Vector3 InsideUnitSphere();
    // Uniform direction.
    Vector3 OnUnitSphere();
    // Uniform rotation.
    Quaternion Rotation();

private:
    // Uniform in [0, bound) without modulo bias (Lemire's multiply and reject).
    uint32_t Below(uint32_t bound);

    uint64_t state_ = 0;
};

}  // namespace engine
