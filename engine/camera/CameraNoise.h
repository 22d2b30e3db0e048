#pragma once
// Procedural shake of a virtual camera: smooth 1-D gradient (Perlin) noise on each of the three
// position axes and three rotation axes of the camera's own frame, added after its body and aim.
//
// Each update advances the noise time by dt x frequencyGain; the offsets are the profile at that
// time x amplitudeGain, so a gain of 0 mutes the noise entirely. A camera that shakes only on
// hits is authored at gain 0 and turned up for the shake.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

// Amplitudes and frequencies (Hz) of the six noise channels at gains of 1.
struct NoiseProfile {
    // World units, along the camera's right, up and forward.
    Vector3 positionAmplitude{0.06f, 0.06f, 0.03f};
    Vector3 positionFrequency{7.0f, 8.0f, 6.0f};
    // Degrees about the camera's right, up and forward.
    Vector3 rotationAmplitude{0.6f, 0.6f, 0.4f};
    Vector3 rotationFrequency{6.0f, 7.5f, 5.0f};
};

class CameraNoise : public Component {
public:
    CameraNoise() = default;
    CameraNoise(const CameraNoise&) = default;
    // Out of line, so the class's code (and its document registration) is linked wherever it is used.
    ~CameraNoise() override;

    float amplitudeGain = 1.0f;
    float frequencyGain = 1.0f;
    NoiseProfile profile;
    // Picks where each channel starts along its noise, so two cameras do not shake alike.
    uint32_t seed = 0;

    // Advances the noise time by dt x frequencyGain.
    void Advance(float dt);
    float noiseTime() const { return _time; }
    // Offsets at the current noise time, gains applied.
    Vector3 PositionOffset() const;
    // Degrees about the camera's own axes.
    Vector3 RotationOffset() const;

    // The noise repeats after this many units of noise time x frequency.
    static constexpr int64_t kPeriod = 256;
    // Gradient noise of one variable: 0 at whole numbers, smooth, within -1..1, repeating every
    // kPeriod; each channel is a different noise.
    static float Perlin(float x, uint32_t channel = 0);

private:
    Vector3 Channels(const Vector3& amplitude, const Vector3& frequency, uint32_t firstChannel) const;

    double _time = 0.0;
};

}  // namespace engine
