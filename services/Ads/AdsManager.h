#pragma once
// Shows interstitial, rewarded and banner ads through the ad-mediation SDK: paces interstitials,
// freezes game time and pauses the music while a full-screen ad is up, reports shows, clicks and
// revenue to analytics and the settings store, starts the attribution SDKs and passes the stored ad
// consent to the SDK. Also the entry point of the consent screen from the settings panel.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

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

    AdsManager();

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

    bool rewardedVisible() const { return _rewarded.visible; }
    bool interstitialVisible() const { return _interstitial.visible; }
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
    bool IsInterstitialOrRewardedVisible() const { return _rewarded.visible || _interstitial.visible; }
    void HideBanner(bool hide);
    // Gets what to show the player when the privacy page could not be opened: where to read it ("" when
    // there is nowhere).
    using OnPrivacyPageFailed = std::function<void(const std::string& whereToRead)>;
    // The settings panel's privacy button: the consent screen where the rules apply, else the privacy page.
    void DisplayGDPR(OnPrivacyPageFailed onFailed = {});
    std::string GetAppTrackingStatus() const { return ""; }

    // The revenue record of one paid impression.
    AdData OnAdRevenuePaidEvent(const std::string& adUnitId, const sdk::AdInfo& adInfo) const;

protected:
    void Awake() override;
    void Update() override;

private:
    struct FullscreenFormat;
    // One full-screen ad format: its calls and reports, and the state of its ad and show request.
    struct FullscreenAd {
        const FullscreenFormat& format;
        bool enabled = false;  // the format has an ad unit and has been set up
        bool visible = false;
        bool pending = false;  // a show request waits for its ad to close (or to fail to display)
    };
    static const FullscreenFormat kInterstitialFormat;
    static const FullscreenFormat kRewardedFormat;

    static void SetShown(const engine::Ref<engine::Image>& image, bool shown);
    bool AnyAdUnit() const;
    void StartSdk();
    void OnSdkInitialized(const sdk::SdkConfiguration& configuration);
    void InitConsent();
    void OpenPrivacyPage(OnPrivacyPageFailed onFailed);
    std::vector<std::filesystem::path> ContentFolders() const;
    void InitAds();
    void InitBanner();
    void InitInterstitial();
    void InitRewarded();

    // The one path of both full-screen formats: wiring, loading, showing and closing.
    std::string UnitOf(const FullscreenAd& ad) const;
    void InitFullscreen(FullscreenAd& ad);
    void Load(FullscreenAd& ad);
    bool IsReady(const FullscreenAd& ad) const;
    void Request(FullscreenAd& ad);
    void Show(FullscreenAd& ad);
    void OnDisplayed(FullscreenAd& ad);
    void OnHidden(FullscreenAd& ad);
    void OnDisplayFailed(FullscreenAd& ad);
    // Ends the pending show request with its continuation and loads the next ad.
    void Close(FullscreenAd& ad, bool earned);
    void FreezeTime();
    void RestoreTime();
    void PauseMusic();
    void UnPauseMusic();
    // Appends the record to the open session's list of that format.
    void AddRevenue(sdk::AdFormat format, const std::string& adUnit, const sdk::AdInfo& info);

    // The engine host's ad-mediation SDK, known once started.
    sdk::AdMediation* _mediation = nullptr;
    FullscreenAd _interstitial;
    FullscreenAd _rewarded;
    bool _finishRewarded = false;
    float _delayInterstitial = 0.0f;
    bool _isEnableBanner = false;
    bool _bannerHide = true;
    bool _hasDataPrivacy = false;
    bool _canDisplayInterstitial = false;
    sdk::SdkConfiguration _sdkConfiguration;
    float _onDisplayTimeScale = 1.0f;
};

}  // namespace Velquin::GameUtils
