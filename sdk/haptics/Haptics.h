#pragma once
// What the game asks of the haptics library: play one of its preset patterns.
#include "sdk/common/Sdk.h"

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

class Haptics : public Sdk {
public:
    virtual void Play(HapticPreset preset) = 0;
};

}  // namespace sdk
