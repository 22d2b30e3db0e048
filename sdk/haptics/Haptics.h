#pragma once
// What the game asks of the haptics library: play one of its preset patterns.
namespace sdk {

enum class HapticPreset {
    Selection,
    Success,
    Warning,
    Failure,
    LightImpact,
    MediumImpact,
    HeavyImpact,
    RigidImpact,
    SoftImpact,
};

const char* HapticPresetName(HapticPreset preset);

class Haptics {
public:
    virtual ~Haptics() = default;
    virtual void Play(HapticPreset preset) = 0;
};

}  // namespace sdk
