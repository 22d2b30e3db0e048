/*
 * Each public pattern method passes its preset and a fixed name to Play, which checks the
 * switches, applies the anti-repeat interval and calls the haptics library. The _vibrations table
 * holds one deadline per name and key, so different patterns do not hold each other back.
 */
#include "services/Vibration/VibrationManager.h"

#include "engine/core/Engine.h"
#include "engine/resources/Registration.h"
#include "sdk/SdkHost.h"
#include "services/Data/VQDataManager.h"
#include "services/Hub/VQConfig.h"
#include "services/Hub/VQManager.h"

namespace Velquin::GameUtils {

VQ_REGISTER_COMPONENT(VibrationManager)

using sdk::HapticPreset;

void VibrationManager::Selection(float delta, const std::string& key) {
    Play(HapticPreset::Selection, "Selection", delta, key);
}
void VibrationManager::Success(float delta, const std::string& key) {
    Play(HapticPreset::Success, "Success", delta, key);
}
void VibrationManager::Warning(float delta, const std::string& key) {
    Play(HapticPreset::Warning, "Warning", delta, key);
}
void VibrationManager::Failure(float delta, const std::string& key) {
    Play(HapticPreset::Failure, "Failure", delta, key);
}
void VibrationManager::LightImpact(float delta, const std::string& key) {
    Play(HapticPreset::LightImpact, "LightImpact", delta, key);
}
void VibrationManager::MediumImpact(float delta, const std::string& key) {
    Play(HapticPreset::MediumImpact, "MediumImpact", delta, key);
}
void VibrationManager::HeavyImpact(float delta, const std::string& key) {
    Play(HapticPreset::HeavyImpact, "HeavyImpact", delta, key);
}
void VibrationManager::RigidImpact(float delta, const std::string& key) {
    Play(HapticPreset::RigidImpact, "RigidImpact", delta, key);
}
void VibrationManager::SoftImpact(float delta, const std::string& key) {
    Play(HapticPreset::SoftImpact, "SoftImpact", delta, key);
}

void VibrationManager::SmartImpact(float impact, float delta, const std::string& key) {
    // Both bounds are exclusive: 0.7 is heavy, 0.66 is medium, 0.33 is light, and so are negative
    // values. The chosen method throttles under its own name, so a heavy impact does not delay a
    // light one with the same key.
    if (impact > 0.66f) {
        HeavyImpact(delta, key);
        return;
    }
    if (impact > 0.33f) {
        MediumImpact(delta, key);
        return;
    }
    LightImpact(delta, key);
}

bool VibrationManager::IsEnabled() const {
    // A missing configuration or data manager counts as haptics turned off.
    if (!Config() || !Config()->Vibration) return false;
    VQDataManager* data = Manager<VQDataManager>();
    return data && data->GetVibration();
}

void VibrationManager::Play(HapticPreset preset, const char* name, float delta, const std::string& key) {
    // With the default empty key, Selection is stored as "Selection-".
    const std::string throttleKey = std::string(name) + "-" + key;
    if (!IsEnabled()) return;
    const float now = static_cast<float>(engine()->time().time());
    if (const auto it = _vibrations.find(throttleKey); it != _vibrations.end() && now < it->second) return;
    // The deadline is set before the haptics library is looked up, so the interval runs even when
    // there is none. Played at 5.00 with a delta of 0.03, the pattern is refused until 5.03.
    _vibrations[throttleKey] = now + delta;
    if (sdk::Haptics* haptics = engine()->GetSystem<sdk::SdkHost>().haptics()) haptics->Play(preset);
}

}  // namespace Velquin::GameUtils
