#pragma once
// Haptics without a motor: records the presets played, in order.
#include <vector>

#include "sdk/haptics/Haptics.h"

namespace sdk {

class LocalHaptics : public Haptics {
public:
    void Play(HapticPreset preset) override { _played.push_back(preset); }

    const std::vector<HapticPreset>& played() const { return _played; }
    void Clear() { _played.clear(); }

private:
    std::vector<HapticPreset> _played;
};

}  // namespace sdk
