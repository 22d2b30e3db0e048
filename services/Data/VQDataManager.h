#pragma once
// The service layer's persistent settings and counters: sound, music and haptics switches, language,
// consents, advertising id, install time and the ad and level counters whose milestones are reported
// to the attribution hub.
#include <string>
#include <vector>

#include "framework/Data/ADataManager.h"

namespace Velquin::GameUtils {

class VQDataManager : public ADataManager {
public:
    static constexpr const char* ADVERTISING_ID = "ADVERTISING_ID";
    static constexpr const char* VIBRATION = "VIBRATION";
    static constexpr const char* SOUNDEFFECT = "SOUNDEFFECT";
    static constexpr const char* SOUNDMUSIC = "SOUNDMUSIC";
    static constexpr const char* LANGUAGE = "LANGUAGE";
    static constexpr const char* GDPR_ADS = "GDPR_ADS";
    static constexpr const char* GDPR_ANALYTICS = "GDPR_ANALYTICS";
    static constexpr const char* INTERSTITIALS_NB = "INTERSTITIALS_NB";
    static constexpr const char* REWARDEDS_NB = "REWARDEDS_NB";
    static constexpr const char* TIMESTAMP = "TIMESTAMP";
    static constexpr const char* LEVEL_PLAYED = "LEVEL_PLAYED";
    static constexpr const char* LEVEL_WON = "LEVEL_WON";
    static constexpr int DEFAULT_VIBRATION = 1;
    static constexpr int DEFAULT_SOUNDEFFECT = 1;
    static constexpr int DEFAULT_SOUNDMUSIC = 1;

    VQDataManager() : ADataManager("", 1) {}

    std::vector<int> interstitialsWatchedMilestones{10, 15, 20};
    std::vector<int> rewardedsWatchedMilestones{2, 5, 7};
    std::vector<int> levelPlayedMilestones{1, 5, 10, 20, 50};

    std::string GetAdvertisingId();
    void SetAdvertisingId(const std::string& id);

    // The switches are on exactly when their stored integer is 1.
    bool GetVibration();
    void SetVibration(bool enable);
    void ToggleVibration();
    bool GetSoundEffect();
    void SetSoundEffect(bool enable);
    void ToggleSoundEffect();
    bool GetSoundMusic();
    void SetSoundMusic(bool enable);
    void ToggleSoundMusic();

    std::string GetLanguage();
    void SetLanguage(const std::string& lang);
    bool HasLanguage();

    bool GetGdprAds();
    void SetGdprAds(bool consent);
    bool GetGdprAnalytics();
    void SetGdprAnalytics(bool analytics);

    int GetInterstitialsNb();
    void IncrementInterstitialsNb();
    int GetRewardedsNb();
    void IncrementRewardedsNb();
    int GetLevelPlayed();
    int GetLevelWon();
    // Counts a finished level (and a won one when `win`), reporting the milestones reached.
    void IncrementLevelPlayed(bool win);

    // Now, in whole seconds since 1970-01-01 UTC; reads nothing stored.
    int GetTimestamp();
    // Seconds since the first run.
    int GetDiffTimestamp();

protected:
    void Awake() override;

private:
    bool GetSwitch(const char* key, int defaultValue);
    void ToggleSwitch(const char* key, int defaultValue);
    int Increment(const char* key);
    // Sends value + endString to the attribution hub when value is one of the milestones.
    void CheckMmpEvent(int value, const std::vector<int>& milestones, const std::string& endString);

    std::vector<int> _levelsReachedMilestones{3, 5, 7, 10, 15, 20, 25, 30, 40, 50};
};

}  // namespace Velquin::GameUtils
