#pragma once
// A simulated ad network behind the ad-mediation interface. Timings run on real time fed by Update
// (game time is frozen while a full-screen ad shows). Headless runs need nothing more: ads close by
// themselves once their run time is over. A front end drawing the ad may Skip it or Click it; tests
// force failures and read back what the game asked for.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Random.h"
#include "sdk/ads/AdMediation.h"
#include "sdk/ads/LocalAdSettings.h"
#include "sdk/common/DelayedCalls.h"

namespace sdk {

class LocalAdMediation : public AdMediation {
public:
    explicit LocalAdMediation(LocalAdSettings settings = {});

    // Applies to what starts afterwards; reseeds the generator.
    void SetSettings(LocalAdSettings settings);
    const LocalAdSettings& settings() const { return _settings; }

    // Advances the network by `realDelta` seconds and delivers what is due.
    void Update(double realDelta) override;

    // --- AdMediation
    void SetSdkKey(const std::string& key) override { _sdkKey = key; }
    void SetUserId(const std::string& userId) override { _userId = userId; }
    void SetVerboseLogging(bool enabled) override { _verboseLogging = enabled; }
    void InitializeSdk() override;
    bool IsInitialized() const override { return _initialized; }
    SdkConfiguration GetSdkConfiguration() const override { return _configuration; }
    void SetHasUserConsent(bool consent) override { _hasUserConsent = consent; }
    void SetDoNotSell(bool doNotSell) override { _doNotSell = doNotSell; }
    void SetIsAgeRestrictedUser(bool restricted) override { _ageRestrictedUser = restricted; }
    void LoadInterstitial(const std::string& adUnit) override { Load(AdFormat::Interstitial, adUnit); }
    bool IsInterstitialReady(const std::string& adUnit) const override {
        return IsReady(AdFormat::Interstitial, adUnit);
    }
    void ShowInterstitial(const std::string& adUnit, const std::string& placement) override {
        Show(AdFormat::Interstitial, adUnit, placement);
    }
    void LoadRewardedAd(const std::string& adUnit) override { Load(AdFormat::Rewarded, adUnit); }
    bool IsRewardedAdReady(const std::string& adUnit) const override {
        return IsReady(AdFormat::Rewarded, adUnit);
    }
    void ShowRewardedAd(const std::string& adUnit, const std::string& placement) override {
        Show(AdFormat::Rewarded, adUnit, placement);
    }
    void CreateBanner(const std::string& adUnit, BannerPosition position) override;
    void SetBannerPlacement(const std::string& adUnit, const std::string& placement) override;
    void ShowBanner(const std::string& adUnit) override { SetBannerVisible(adUnit, true); }
    void HideBanner(const std::string& adUnit) override { SetBannerVisible(adUnit, false); }
    void ShowMediationDebugger() override { ++_mediationDebuggerOpened; }

    // --- controls (their effects arrive with the next Update, like the SDK's own callbacks)
    // The next `count` loads fail with no fill, whatever the failure rate.
    void FailNextLoads(int count) { _forcedLoadFailures += count; }
    // The next show request of a ready ad fails to display.
    void FailNextDisplay() { ++_forcedDisplayFailures; }
    // Closes the full-screen ad on screen without its reward; false when none is on screen.
    bool Skip();
    // The player taps the full-screen ad on screen, or the banner; false when there is none to tap.
    bool ClickShownAd();
    bool ClickBanner(const std::string& adUnit);

    // --- what the game asked for and what is on screen
    const std::string& sdkKey() const { return _sdkKey; }
    const std::string& userId() const { return _userId; }
    bool verboseLogging() const { return _verboseLogging; }
    int initializeCalls() const { return _initializeCalls; }
    std::optional<bool> hasUserConsent() const { return _hasUserConsent; }
    std::optional<bool> doNotSell() const { return _doNotSell; }
    std::optional<bool> ageRestrictedUser() const { return _ageRestrictedUser; }
    int mediationDebuggerOpened() const { return _mediationDebuggerOpened; }
    int LoadRequests(const std::string& adUnit) const;
    bool IsLoading(const std::string& adUnit) const;
    // The full-screen ad on screen, if any.
    std::optional<AdInfo> ShownAd() const;
    // Real seconds until the full-screen ad on screen closes by itself; 0 when none is.
    double ShownAdRemaining() const;
    // Ad units of the banners created so far, in order of their names.
    std::vector<std::string> BannerUnits() const;
    bool IsBannerCreated(const std::string& adUnit) const { return _banners.contains(adUnit); }
    bool IsBannerVisible(const std::string& adUnit) const;
    bool IsBannerLoaded(const std::string& adUnit) const;
    std::optional<BannerPosition> BannerPositionOf(const std::string& adUnit) const;
    std::string BannerPlacement(const std::string& adUnit) const;

private:
    struct FullscreenUnit {
        AdFormat format = AdFormat::Interstitial;
        bool loading = false;
        bool ready = false;
        int loadRequests = 0;
        AdInfo info;
    };
    struct OnScreen {
        std::string adUnit;
        AdInfo info;
        double remaining = 0.0;
        double clickAt = -1.0;  // remaining time at which the simulated player clicks; < 0: never
        bool clicked = false;
    };
    struct Banner {
        BannerPosition position = BannerPosition::BottomCenter;
        std::string placement;
        bool visible = false;
        bool loading = false;
        bool loaded = false;
        bool impressionPaid = false;
        double untilReload = 0.0;
        AdInfo info;
    };

    void Load(AdFormat format, const std::string& adUnit);
    void FinishLoad(AdFormat format, const std::string& adUnit, bool fails);
    bool IsReady(AdFormat format, const std::string& adUnit) const;
    void Show(AdFormat format, const std::string& adUnit, const std::string& placement);
    void Display(AdFormat format, const std::string& adUnit, AdInfo info, bool fails);
    void FailDisplay(AdFormat format, const std::string& adUnit, AdErrorCode code, const AdInfo& info);
    void AdvanceShownAd(double realDelta);
    void Close(bool ranToEnd);
    void SetBannerVisible(const std::string& adUnit, bool visible);
    void LoadBanner(const std::string& adUnit);
    void FinishBannerLoad(const std::string& adUnit, bool fails);
    void PayBannerImpression(Banner& banner, const std::string& adUnit);
    void AdvanceBanners(double realDelta);

    FullscreenAdEvents& EventsOf(AdFormat format);
    bool Draw(double rate);
    bool DrawLoadFailure();
    AdInfo MakeInfo(AdFormat format, const std::string& adUnit, const std::string& placement);
    double RunTimeOf(AdFormat format) const;

    LocalAdSettings _settings;
    engine::Random _random;
    DelayedCalls _calls;

    std::string _sdkKey;
    std::string _userId;
    bool _verboseLogging = false;
    int _initializeCalls = 0;
    bool _initializing = false;
    bool _initialized = false;
    SdkConfiguration _configuration;
    std::optional<bool> _hasUserConsent;
    std::optional<bool> _doNotSell;
    std::optional<bool> _ageRestrictedUser;
    int _mediationDebuggerOpened = 0;

    int _forcedLoadFailures = 0;
    int _forcedDisplayFailures = 0;
    uint32_t _nextCreative = 1;

    std::map<std::string, FullscreenUnit> _units;
    std::optional<OnScreen> _onScreen;
    bool _displayPending = false;  // a show request is on its way to the screen
    std::map<std::string, Banner> _banners;
};

}  // namespace sdk
