/*
 * Keeps each setting and counter under its own key in the base class's store and supplies a
 * default for a key not yet written. Switches are stored as integers and consents as booleans.
 * Each counter goes up by one through Increment, and the new value passes straight to
 * CheckMmpEvent, which sends an event when it equals a milestone.
 */
#include "services/Data/VQDataManager.h"

#include <algorithm>
#include <chrono>

#include "engine/resources/Registration.h"
#include "services/Hub/VQManager.h"
#include "services/Mmp/MmpManager.h"

namespace Velquin::GameUtils {

VQ_REGISTER_COMPONENT(VQDataManager)

void VQDataManager::Awake() {
    ADataManager::Awake();
    // Written only when absent, so later runs keep the first time and GetDiffTimestamp goes on
    // measuring from it.
    if (!HasKey(TIMESTAMP)) SetInt(TIMESTAMP, GetTimestamp());
}

std::string VQDataManager::GetAdvertisingId() {
    return GetString(ADVERTISING_ID, "");
}
void VQDataManager::SetAdvertisingId(const std::string& id) {
    SetString(ADVERTISING_ID, id);
}

bool VQDataManager::GetSwitch(const char* key, int defaultValue) {
    return GetInt(key, defaultValue) == 1;
}
void VQDataManager::ToggleSwitch(const char* key, int defaultValue) {
    // Reads through GetSwitch so that the default counts: an unset key with default 1 is on, and
    // its first toggle stores 0. A stored 5 reads as off and toggles to 1.
    SetInt(key, GetSwitch(key, defaultValue) ? 0 : 1);
}

bool VQDataManager::GetVibration() {
    return GetSwitch(VIBRATION, DEFAULT_VIBRATION);
}
void VQDataManager::SetVibration(bool enable) {
    SetInt(VIBRATION, enable ? 1 : 0);
}
void VQDataManager::ToggleVibration() {
    ToggleSwitch(VIBRATION, DEFAULT_VIBRATION);
}

bool VQDataManager::GetSoundEffect() {
    return GetSwitch(SOUNDEFFECT, DEFAULT_SOUNDEFFECT);
}
void VQDataManager::SetSoundEffect(bool enable) {
    SetInt(SOUNDEFFECT, enable ? 1 : 0);
}
void VQDataManager::ToggleSoundEffect() {
    ToggleSwitch(SOUNDEFFECT, DEFAULT_SOUNDEFFECT);
}

bool VQDataManager::GetSoundMusic() {
    return GetSwitch(SOUNDMUSIC, DEFAULT_SOUNDMUSIC);
}
void VQDataManager::SetSoundMusic(bool enable) {
    SetInt(SOUNDMUSIC, enable ? 1 : 0);
}
void VQDataManager::ToggleSoundMusic() {
    ToggleSwitch(SOUNDMUSIC, DEFAULT_SOUNDMUSIC);
}

std::string VQDataManager::GetLanguage() {
    return GetString(LANGUAGE, "EN");
}
void VQDataManager::SetLanguage(const std::string& lang) {
    SetString(LANGUAGE, lang);
}
// Tells a stored language from the "EN" that GetLanguage returns by default.
bool VQDataManager::HasLanguage() {
    return HasKey(LANGUAGE);
}

bool VQDataManager::GetGdprAds() {
    // Consent reads as given until a choice is stored.
    return GetBool(GDPR_ADS, true);
}
void VQDataManager::SetGdprAds(bool consent) {
    SetBool(GDPR_ADS, consent);
}
bool VQDataManager::GetGdprAnalytics() {
    return GetBool(GDPR_ANALYTICS, true);
}
void VQDataManager::SetGdprAnalytics(bool analytics) {
    SetBool(GDPR_ANALYTICS, analytics);
}

int VQDataManager::GetInterstitialsNb() {
    return GetInt(INTERSTITIALS_NB, 0);
}
int VQDataManager::GetRewardedsNb() {
    return GetInt(REWARDEDS_NB, 0);
}
int VQDataManager::GetLevelPlayed() {
    return GetInt(LEVEL_PLAYED, 0);
}
int VQDataManager::GetLevelWon() {
    return GetInt(LEVEL_WON, 0);
}

// An unset counter starts from 0, so the first call stores and returns 1.
int VQDataManager::Increment(const char* key) {
    const int n = GetInt(key, 0) + 1;
    SetInt(key, n);
    return n;
}

void VQDataManager::IncrementInterstitialsNb() {
    CheckMmpEvent(Increment(INTERSTITIALS_NB), interstitialsWatchedMilestones, "_interstitials_watched");
}

void VQDataManager::IncrementRewardedsNb() {
    CheckMmpEvent(Increment(REWARDEDS_NB), rewardedsWatchedMilestones, "_rewardeds_watched");
}

void VQDataManager::IncrementLevelPlayed(bool win) {
    // A win raises both counters and can send two events: from 4 played and 2 won it sends
    // "5_level_played" and "3_level_reached".
    CheckMmpEvent(Increment(LEVEL_PLAYED), levelPlayedMilestones, "_level_played");
    if (!win) return;
    CheckMmpEvent(Increment(LEVEL_WON), _levelsReachedMilestones, "_level_reached");
}

int VQDataManager::GetTimestamp() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    // The integer division drops the fraction: 1999 ms gives 1.
    return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count() / 1000);
}

int VQDataManager::GetDiffTimestamp() {
    return GetTimestamp() - GetInt(TIMESTAMP, 0);
}

void VQDataManager::CheckMmpEvent(int value, const std::vector<int>& milestones,
                                  const std::string& endString) {
    // Equality, not "at least": with milestones 10, 15 and 20, a count of 11 sends nothing.
    if (std::find(milestones.begin(), milestones.end(), value) == milestones.end()) return;
    // Without an attribution manager the event is dropped; the count is already stored, so that
    // milestone is not sent later.
    if (MmpManager* mmp = VQManager::Of<MmpManager>(vqManager()))
        mmp->SendEvent(std::to_string(value) + endString);
}

}  // namespace Velquin::GameUtils
