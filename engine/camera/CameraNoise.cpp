#include "engine/camera/CameraNoise.h"
#include "engine/resources/Registration.h"

#include <cmath>

namespace engine {

VQ_REGISTER_RECORD(NoiseProfile, field(&NoiseProfile::positionAmplitude, "positionAmplitude"),
                   field(&NoiseProfile::positionFrequency, "positionFrequency"),
                   field(&NoiseProfile::rotationAmplitude, "rotationAmplitude"),
                   field(&NoiseProfile::rotationFrequency, "rotationFrequency"))
CameraNoise::~CameraNoise() = default;

VQ_REGISTER_COMPONENT(CameraNoise, field(&CameraNoise::amplitudeGain, "amplitudeGain"),
                      field(&CameraNoise::frequencyGain, "frequencyGain"),
                      field(&CameraNoise::profile, "profile"), field(&CameraNoise::seed, "seed"))

namespace {

// An integer hash with good avalanche (the finaliser of MurmurHash3).
uint32_t Mix(uint32_t h) {
    h ^= h >> 16;
    h *= 0x85ebca6bu;
    h ^= h >> 13;
    h *= 0xc2b2ae35u;
    h ^= h >> 16;
    return h;
}

// The gradient at a lattice point of a channel, -1..1; the lattice repeats every kPeriod.
float Gradient(int64_t lattice, uint32_t channel) {
    const auto wrapped = static_cast<uint32_t>(((lattice % CameraNoise::kPeriod) + CameraNoise::kPeriod) %
                                               CameraNoise::kPeriod);
    const uint32_t h = Mix(wrapped + Mix(channel + 0x9e3779b9u));
    return static_cast<float>(h) / 2147483647.5f - 1.0f;
}

// Quintic fade: flat at both ends, so the noise is smooth across lattice points.
float Fade(float t) {
    return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f);
}

}  // namespace

float CameraNoise::Perlin(float x, uint32_t channel) {
    if (!std::isfinite(x)) return 0.0f;
    const float cell = std::floor(x);
    const float f = x - cell;
    const auto i = static_cast<int64_t>(cell);
    const float a = Gradient(i, channel) * f;
    const float b = Gradient(i + 1, channel) * (f - 1.0f);
    // A 1-D gradient noise peaks at half its gradient; doubled, it reaches about -1..1.
    return 2.0f * (a + (b - a) * Fade(f));
}

void CameraNoise::Advance(float dt) {
    if (std::isfinite(dt) && std::isfinite(frequencyGain)) _time += static_cast<double>(dt) * frequencyGain;
}

Vector3 CameraNoise::Channels(const Vector3& amplitude, const Vector3& frequency,
                              uint32_t firstChannel) const {
    Vector3 out;
    for (int axis = 0; axis < 3; ++axis) {
        const uint32_t channel = seed * 6u + firstChannel + static_cast<uint32_t>(axis);
        // The noise repeats seamlessly, so wrapping the time keeps float precision for ever.
        const double at = std::fmod(_time * frequency[axis], static_cast<double>(kPeriod));
        out[axis] = Perlin(static_cast<float>(at), channel) * amplitude[axis] * amplitudeGain;
    }
    return out;
}

Vector3 CameraNoise::PositionOffset() const {
    return Channels(profile.positionAmplitude, profile.positionFrequency, 0);
}

Vector3 CameraNoise::RotationOffset() const {
    return Channels(profile.rotationAmplitude, profile.rotationFrequency, 3);
}

}  // namespace engine
