#pragma once
// Plays the haptics library's preset patterns, each throttled by its own anti-repeat interval, when the
// configuration offers haptics and the player's haptics switch is on.
#include <map>
#include <string>

#include "sdk/haptics/Haptics.h"
#include "services/Hub/BaseManager.h"

namespace Velquin::GameUtils {

class VibrationManager : public BaseManager {
public:
    void Selection(float delta = 0.03f, const std::string& key = "");
    void Success(float delta = 0.03f, const std::string& key = "");
    void Warning(float delta = 0.03f, const std::string& key = "");
    void Failure(float delta = 0.03f, const std::string& key = "");
    void LightImpact(float delta = 0.03f, const std::string& key = "");
    void MediumImpact(float delta = 0.03f, const std::string& key = "");
    void HeavyImpact(float delta = 0.03f, const std::string& key = "");
    void RigidImpact(float delta = 0.03f, const std::string& key = "");
    void SoftImpact(float delta = 0.03f, const std::string& key = "");
    // Heavy above 0.66, medium above 0.33, light otherwise.
    void SmartImpact(float impact, float delta = 0.03f, const std::string& key = "");

private:
    // Plays `preset` unless haptics are off or the throttle key `name` + "-" + `key` is still waiting.
    void Play(sdk::HapticPreset preset, const char* name, float delta, const std::string& key);
    bool IsEnabled() const;

    // Game time before which the pattern under that throttle key may not play again.
    std::map<std::string, float> _vibrations;
};

}  // namespace Velquin::GameUtils
