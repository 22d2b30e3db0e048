#pragma once
// Shows interstitial, rewarded and banner ads through the ad-mediation SDK: paces interstitials,
// freezes game time and pauses the music while a full-screen ad is up, reports shows, clicks and
// revenue to analytics and the settings store, starts the attribution SDKs and passes the stored ad
// consent to the SDK. Also the entry point of the consent screen from the settings panel.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "sdk/ads/AdMediation.h"
#include "services/Analytics/AdData.h"
#include "services/Hub/BaseManager.h"

namespace Velquin::GameUtils {

class AnalyticsManager;
class VQDataManager;

class VQConfig;

class AdsManager : public BaseManager {
public:
    static constexpr const char* BANNER_PLACEMENT = "MY_BANNER_PLACEMENT";

    // The ad-mediation SDK, given before creation; a local simulated network when none is given.
    std::shared_ptr<sdk::AdMediation> mediation;

    bool isConsentFlowShown = false;
    int consentFlowStatus = 0;
    engine::Ref<engine::Image> iInterstitial;
    engine::Ref<engine::Image> iLoader;
    engine::Ref<engine::Image> iBanner;
    std::function<void(bool)> aRewarded;
    std::function<void()> aInterstitial;
    // Replaces the configured interstitial interval when 0 or more.
    float delayInterstitialOverride = -1.0f;

    // The settings of the SDK key and the privacy page address.
    std::string SDK_KEY() const;
    std::string DATA_PRIVACY_URL() const;

    bool rewardedVisible() const { return _rewardedVisible; }
    bool interstitialVisible() const { return _interstitialVisible; }
    float delayInterstitial() const { return _delayInterstitial; }

    std::string GetInterstitialKey() const;
    std::string GetRewardedKey() const;
    std::string GetBannerKey() const;
    float GetInterstitialDelay() const;

    // Shows an interstitial if the pacing rules allow and calls `action` when it closes; otherwise
    // calls `action` at once and returns false. With `delai` >= 0 a cover is shown while waiting.
    bool ShowInterstitial(std::function<void()> action = {}, float delai = -1.0f, bool force = false);
    bool IsInterstitial(bool force = false);
    // Shows a rewarded ad; `action` gets whether the reward was earned, or false at once when none is ready.
    bool ShowRewarded(std::function<void(bool)> action);
    bool IsRewardBasedVideo();
    bool IsInterstitialOrRewardedVisible() const { return _rewardedVisible || _interstitialVisible; }
    void HideBanner(bool hide);
    // The settings panel's privacy button: the consent screen where the rules apply, else the privacy page.
    void DisplayGDPR();
    std::string GetAppTrackingStatus() const { return ""; }

    // The revenue record of one paid impression.
    AdData OnAdRevenuePaidEvent(const std::string& adUnitId, const sdk::AdInfo& adInfo) const;

protected:
    void Awake() override;
    void Update() override;

private:
    static void SetShown(const engine::Ref<engine::Image>& image, bool shown);
    bool AnyAdUnit() const;
    void StartSdk();
    void OnSdkInitialized(const sdk::SdkConfiguration& configuration);
    void InitConsent();
    void OpenPrivacyPage();
    void InitAds();
    void InitBanner();
    void InitInterstitial();
    void InitRewarded();

    void LoadInterstitial();
    void LoadRewardedAd();
    void OnInterstitialDisplayed();
    void OnInterstitialHidden();
    void OnInterstitialDisplayFailed();
    void OnRewardedDisplayed();
    void OnRewardedHidden();
    void OnRewardedDisplayFailed();
    void FreezeTime();
    void RestoreTime();
    void PauseMusic();
    void UnPauseMusic();
    // Appends the record to the open session's list of that format.
    void AddRevenue(sdk::AdFormat format, const std::string& adUnit, const sdk::AdInfo& info);

    bool _drivesMediation = false;
    bool _rewardedVisible = false;
    bool _interstitialVisible = false;
    bool _finishRewarded = false;
    float _delayInterstitial = 0.0f;
    bool _isEnableRewarded = false;
    bool _isEnableInterstitial = false;
    bool _isEnableBanner = false;
    bool _bannerHide = true;
    bool _hasDataPrivacy = false;
    bool _canDisplayInterstitial = false;
    sdk::SdkConfiguration _sdkConfiguration;
    float _onDisplayTimeScale = 1.0f;
    // A show request is waiting for its ad to close (or to fail to display).
    bool _interstitialPending = false;
    bool _rewardedPending = false;
};

}  // namespace Velquin::GameUtils
