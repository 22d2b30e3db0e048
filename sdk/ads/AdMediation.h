#pragma once
// What the game asks of the ad-mediation SDK: start-up with its key and the user, consent flags,
// interstitial, rewarded and banner ads keyed by ad unit identifier, and the mediation debugger.
// Every callback arrives on the main thread, from the SDK's per-frame update, never inside a call.
#include <string>

#include "engine/core/Event.h"
#include "sdk/ads/AdEvents.h"
#include "sdk/ads/AdRecords.h"
#include "sdk/common/Sdk.h"

namespace sdk {

class AdMediation : public Sdk {
public:
    // Raised once, after InitializeSdk, with the configuration record.
    engine::Event<const SdkConfiguration&> onSdkInitialized;
    FullscreenAdEvents interstitial;
    RewardedAdEvents rewarded;
    BannerAdEvents banner;

    virtual void SetSdkKey(const std::string& key) = 0;
    virtual void SetUserId(const std::string& userId) = 0;
    virtual void SetVerboseLogging(bool enabled) = 0;
    virtual void InitializeSdk() = 0;
    virtual bool IsInitialized() const = 0;
    // The record delivered at start-up; an empty one before.
    virtual SdkConfiguration GetSdkConfiguration() const = 0;

    virtual void SetHasUserConsent(bool consent) = 0;
    virtual void SetDoNotSell(bool doNotSell) = 0;
    virtual void SetIsAgeRestrictedUser(bool restricted) = 0;

    virtual void LoadInterstitial(const std::string& adUnit) = 0;
    virtual bool IsInterstitialReady(const std::string& adUnit) const = 0;
    virtual void ShowInterstitial(const std::string& adUnit, const std::string& placement) = 0;

    virtual void LoadRewardedAd(const std::string& adUnit) = 0;
    virtual bool IsRewardedAdReady(const std::string& adUnit) const = 0;
    virtual void ShowRewardedAd(const std::string& adUnit, const std::string& placement) = 0;

    // A banner starts loading when created and refreshes by itself while shown.
    virtual void CreateBanner(const std::string& adUnit, BannerPosition position) = 0;
    virtual void SetBannerPlacement(const std::string& adUnit, const std::string& placement) = 0;
    virtual void ShowBanner(const std::string& adUnit) = 0;
    virtual void HideBanner(const std::string& adUnit) = 0;

    virtual void ShowMediationDebugger() = 0;
};

}  // namespace sdk
