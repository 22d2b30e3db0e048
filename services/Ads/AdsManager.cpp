#include "services/Ads/AdsManager.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"
#include "engine/platform/Platform.h"
#include "engine/resources/Registration.h"
#include "sdk/SdkHost.h"
#include "sdk/ads/LocalAdMediation.h"
#include "services/Analytics/AnalyticsManager.h"
#include "services/Analytics/RequestManager.h"
#include "services/Data/VQDataManager.h"
#include "services/Gdpr/GdprManager.h"
#include "services/Hub/VQConfig.h"
#include "services/Hub/VQManager.h"
#include "services/Mmp/MmpManager.h"
#include "services/Mmp/RateManager.h"
#include "services/Sound/SoundManager.h"

namespace Velquin::GameUtils {

namespace {
constexpr float kLoadRetrySeconds = 2.0f;
constexpr float kLoaderDegreesPerSecond = -270.0f;
constexpr const char* kNotInit = "[Ads] not init";
}  // namespace

VQ_REGISTER_COMPONENT(AdsManager, field(&AdsManager::iInterstitial, "iInterstitial"),
                      field(&AdsManager::iLoader, "iLoader"), field(&AdsManager::iBanner, "iBanner"),
                      field(&AdsManager::delayInterstitialOverride, "delayInterstitialOverride"))

std::string AdsManager::SDK_KEY() const {
    return Config() ? Config()->AdsSdkKey : "";
}
std::string AdsManager::DATA_PRIVACY_URL() const {
    return Config() ? Config()->DataPrivacyUrl : "";
}

std::string AdsManager::GetInterstitialKey() const {
    return Config() ? Config()->AndroidInterstitial : "";
}
std::string AdsManager::GetRewardedKey() const {
    return Config() ? Config()->AndroidRewarded : "";
}
std::string AdsManager::GetBannerKey() const {
    return Config() ? Config()->AndroidBanner : "";
}

float AdsManager::GetInterstitialDelay() const {
    if (delayInterstitialOverride >= 0.0f) return delayInterstitialOverride;
    return Config() ? Config()->InterstitialInterval : 20.0f;
}

void AdsManager::SetShown(const engine::Ref<engine::Image>& image, bool shown) {
    if (image) image->gameObject()->SetActive(shown);
}

bool AdsManager::AnyAdUnit() const {
    return !GetInterstitialKey().empty() || !GetRewardedKey().empty() || !GetBannerKey().empty();
}

// ---------------------------------------------------------------- start-up

void AdsManager::Awake() {
    BaseManager::Awake();
    SetShown(iBanner, false);
    SetShown(iInterstitial, false);
    if (!AnyAdUnit()) {
        VQConfig::LogWarning(kNotInit);
        return;
    }
    if (MmpManager* mmp = Manager<MmpManager>()) mmp->Init();
    StartSdk();
}

void AdsManager::StartSdk() {
    if (!mediation) {
        // The engine's SDK host owns and advances the network; a network handed in is ours to advance.
        sdk::AdMediation& shared = engine()->GetSystem<sdk::SdkHost>().adMediation();
        mediation = std::shared_ptr<sdk::AdMediation>(std::shared_ptr<void>(), &shared);
    } else {
        _drivesMediation = true;
    }
    mediation->onSdkInitialized.Subscribe(
        *this, [this](const sdk::SdkConfiguration& configuration) { OnSdkInitialized(configuration); });
    mediation->SetSdkKey(SDK_KEY());
    mediation->SetUserId(Config() ? Config()->deviceKey(*engine()) : "");
    mediation->SetVerboseLogging(Config() && HasFlag(Config()->activeLogs, VQLogCategories::ApplovinMax));
    mediation->InitializeSdk();
}

void AdsManager::OnSdkInitialized(const sdk::SdkConfiguration& configuration) {
    _sdkConfiguration = configuration;
    if (configuration.consentDialogState == sdk::ConsentDialogState::Applies) _hasDataPrivacy = true;
    InitConsent();
    InitAds();
}

void AdsManager::InitConsent() {
    VQDataManager* data = Manager<VQDataManager>();
    if (!mediation || !data) return;
    mediation->SetHasUserConsent(data->GetGdprAds());
    mediation->SetIsAgeRestrictedUser(false);
}

void AdsManager::InitAds() {
    InitBanner();
    InitInterstitial();
    InitRewarded();
}

// ---------------------------------------------------------------- banner

void AdsManager::InitBanner() {
    const std::string unit = GetBannerKey();
    if (unit.empty()) return;
    _isEnableBanner = true;
    mediation->CreateBanner(unit, sdk::BannerPosition::BottomCenter);
    mediation->SetBannerPlacement(unit, BANNER_PLACEMENT);
    auto& events = mediation->banner;
    events.onClicked.Subscribe(*this, [this](const std::string&, const sdk::AdInfo&) {
        if (AnalyticsManager* analytics = Manager<AnalyticsManager>()) analytics->BannerClick();
    });
    // Every load or refresh of the banner counts as a show.
    events.onLoaded.Subscribe(*this, [this](const std::string&, const sdk::AdInfo&) {
        if (AnalyticsManager* analytics = Manager<AnalyticsManager>()) analytics->BannerShow();
    });
    events.onRevenuePaid.Subscribe(*this, [this](const std::string& adUnit, const sdk::AdInfo& info) {
        AddRevenue(sdk::AdFormat::Banner, adUnit, info);
    });
    if (!Config() || Config()->BannerDisplayOnInit) HideBanner(false);
}

void AdsManager::HideBanner(bool hide) {
    if (!_isEnableBanner) {
        VQConfig::LogWarning(kNotInit);
        return;
    }
    _bannerHide = hide;
    if (hide)
        mediation->HideBanner(GetBannerKey());
    else
        mediation->ShowBanner(GetBannerKey());
    SetShown(iBanner, !hide);
}

// ---------------------------------------------------------------- interstitials

void AdsManager::InitInterstitial() {
    if (GetInterstitialKey().empty()) return;
    _isEnableInterstitial = true;
    _delayInterstitial = GetInterstitialDelay();
    auto& events = mediation->interstitial;
    events.onLoadFailed.Subscribe(*this, [this](const std::string&, const sdk::AdError&) {
        Invoke("LoadInterstitial", kLoadRetrySeconds, [this] { LoadInterstitial(); });
    });
    events.onDisplayFailed.Subscribe(*this, [this](const std::string&, const sdk::AdError&,
                                                   const sdk::AdInfo&) { OnInterstitialDisplayFailed(); });
    events.onDisplayed.Subscribe(
        *this, [this](const std::string&, const sdk::AdInfo&) { OnInterstitialDisplayed(); });
    events.onHidden.Subscribe(*this,
                              [this](const std::string&, const sdk::AdInfo&) { OnInterstitialHidden(); });
    events.onClicked.Subscribe(*this, [this](const std::string&, const sdk::AdInfo&) {
        if (AnalyticsManager* analytics = Manager<AnalyticsManager>()) analytics->InterstitialClick();
    });
    events.onRevenuePaid.Subscribe(*this, [this](const std::string& adUnit, const sdk::AdInfo& info) {
        AddRevenue(sdk::AdFormat::Interstitial, adUnit, info);
    });
    LoadInterstitial();
}

void AdsManager::LoadInterstitial() {
    mediation->LoadInterstitial(GetInterstitialKey());
}

void AdsManager::OnInterstitialDisplayed() {
    _interstitialVisible = true;
    FreezeTime();
    if (AnalyticsManager* analytics = Manager<AnalyticsManager>()) analytics->InterstitialShow();
    if (VQDataManager* data = Manager<VQDataManager>()) data->IncrementInterstitialsNb();
}

void AdsManager::OnInterstitialHidden() {
    _interstitialVisible = false;
    _interstitialPending = false;
    RestoreTime();
    LoadInterstitial();
    UnPauseMusic();
    SetShown(iInterstitial, false);
    // Taken out first: the continuation may ask for the next interstitial.
    std::function<void()> action = std::exchange(aInterstitial, nullptr);
    if (action) action();
    _delayInterstitial = GetInterstitialDelay();
}

// A show request whose ad never displays gets its continuation now: nothing else would close it.
void AdsManager::OnInterstitialDisplayFailed() {
    LoadInterstitial();
    if (!_interstitialPending) return;
    _interstitialPending = false;
    UnPauseMusic();
    SetShown(iInterstitial, false);
    std::function<void()> action = std::exchange(aInterstitial, nullptr);
    if (action) action();
}

bool AdsManager::IsInterstitial(bool force) {
    if (!_canDisplayInterstitial) return false;
    if (!_isEnableInterstitial) return false;
    if (_delayInterstitial > 0.0f && !force) return false;
    if (RateManager* rate = Manager<RateManager>(); rate && rate->IsShow()) return false;
    return mediation && mediation->IsInterstitialReady(GetInterstitialKey());
}

bool AdsManager::ShowInterstitial(std::function<void()> action, float delai, bool force) {
    // A request made while one is already pending would replace its continuation.
    if (_interstitialPending || !IsInterstitial(force)) {
        _canDisplayInterstitial = true;
        if (action) action();
        return false;
    }
    SetShown(iInterstitial, delai >= 0.0f);
    PauseMusic();
    aInterstitial = std::move(action);
    _interstitialPending = true;
    if (delai <= 0.0f) {
        mediation->ShowInterstitial(GetInterstitialKey(), "");
        return true;
    }
    Invoke("_ShowInterstitial", delai, [this] { mediation->ShowInterstitial(GetInterstitialKey(), ""); });
    return true;
}

// ---------------------------------------------------------------- rewarded ads

void AdsManager::InitRewarded() {
    if (GetRewardedKey().empty()) return;
    _isEnableRewarded = true;
    auto& events = mediation->rewarded;
    events.onReceivedReward.Subscribe(*this, [this](const std::string&, const sdk::AdReward&,
                                                    const sdk::AdInfo&) { _finishRewarded = true; });
    events.onHidden.Subscribe(*this, [this](const std::string&, const sdk::AdInfo&) { OnRewardedHidden(); });
    events.onLoadFailed.Subscribe(*this, [this](const std::string&, const sdk::AdError&) {
        Invoke("LoadRewardedAd", kLoadRetrySeconds, [this] { LoadRewardedAd(); });
    });
    events.onDisplayFailed.Subscribe(*this, [this](const std::string&, const sdk::AdError&,
                                                   const sdk::AdInfo&) { OnRewardedDisplayFailed(); });
    events.onDisplayed.Subscribe(*this,
                                 [this](const std::string&, const sdk::AdInfo&) { OnRewardedDisplayed(); });
    events.onClicked.Subscribe(*this, [this](const std::string&, const sdk::AdInfo&) {
        if (AnalyticsManager* analytics = Manager<AnalyticsManager>()) analytics->RewardedClick();
    });
    events.onRevenuePaid.Subscribe(*this, [this](const std::string& adUnit, const sdk::AdInfo& info) {
        AddRevenue(sdk::AdFormat::Rewarded, adUnit, info);
    });
    LoadRewardedAd();
}

void AdsManager::LoadRewardedAd() {
    mediation->LoadRewardedAd(GetRewardedKey());
}

void AdsManager::OnRewardedDisplayed() {
    _rewardedVisible = true;
    FreezeTime();
    if (AnalyticsManager* analytics = Manager<AnalyticsManager>()) analytics->RewardedShow();
    if (VQDataManager* data = Manager<VQDataManager>()) data->IncrementRewardedsNb();
}

void AdsManager::OnRewardedHidden() {
    _rewardedVisible = false;
    _rewardedPending = false;
    RestoreTime();
    LoadRewardedAd();
    UnPauseMusic();
    std::function<void(bool)> action = std::exchange(aRewarded, nullptr);
    if (action) action(_finishRewarded);
}

void AdsManager::OnRewardedDisplayFailed() {
    LoadRewardedAd();
    if (!_rewardedPending) return;
    _rewardedPending = false;
    UnPauseMusic();
    std::function<void(bool)> action = std::exchange(aRewarded, nullptr);
    if (action) action(false);
}

bool AdsManager::IsRewardBasedVideo() {
    return _isEnableRewarded && mediation && mediation->IsRewardedAdReady(GetRewardedKey());
}

bool AdsManager::ShowRewarded(std::function<void(bool)> action) {
    // A second request while one is on its way is refused, so the first keeps its callback.
    if (_rewardedPending || !IsRewardBasedVideo()) {
        if (action) action(false);
        return false;
    }
    aRewarded = std::move(action);
    PauseMusic();
    _finishRewarded = false;
    _rewardedPending = true;
    mediation->ShowRewardedAd(GetRewardedKey(), "");
    return true;
}

// ---------------------------------------------------------------- around full-screen ads

void AdsManager::FreezeTime() {
    _onDisplayTimeScale = engine()->time().timeScale();
    engine()->time().SetTimeScale(0.0f);
}

void AdsManager::RestoreTime() {
    engine()->time().SetTimeScale(_onDisplayTimeScale);
}

void AdsManager::PauseMusic() {
    if (SoundManager* sound = Manager<SoundManager>()) sound->PauseMusic();
}

void AdsManager::UnPauseMusic() {
    if (SoundManager* sound = Manager<SoundManager>()) sound->UnPauseMusic();
}

// ---------------------------------------------------------------- revenue

AdData AdsManager::OnAdRevenuePaidEvent(const std::string& adUnitId, const sdk::AdInfo& adInfo) const {
    (void)adUnitId;
    AdData data;
    data.revenue = static_cast<float>(adInfo.revenue);
    data.country_code =
        mediation ? mediation->GetSdkConfiguration().countryCode : _sdkConfiguration.countryCode;
    data.network_name = adInfo.networkName;
    data.network_placement = adInfo.networkPlacement;
    data.placement = adInfo.placement;
    data.ad_unit_id = adInfo.adUnitIdentifier;
    data.creative_id = adInfo.creativeIdentifier;
    return data;
}

void AdsManager::AddRevenue(sdk::AdFormat format, const std::string& adUnit, const sdk::AdInfo& info) {
    AnalyticsManager* analytics = Manager<AnalyticsManager>();
    if (!analytics) return;
    SessionData& session = analytics->GetSession();
    AdData record = OnAdRevenuePaidEvent(adUnit, info);
    if (format == sdk::AdFormat::Banner)
        session.ads_banner.push_back(std::move(record));
    else if (format == sdk::AdFormat::Rewarded)
        session.ads_rewarded.push_back(std::move(record));
    else
        session.ads_interstitial.push_back(std::move(record));
}

// ---------------------------------------------------------------- consent

void AdsManager::OpenPrivacyPage() {
    engine()->GetSystem<engine::Platform>().browser().Open(DATA_PRIVACY_URL());
}

void AdsManager::DisplayGDPR() {
    if (!_hasDataPrivacy) {
        OpenPrivacyPage();
        return;
    }
    const bool bannerWasShown = _isEnableBanner && !_bannerHide;
    if (bannerWasShown) HideBanner(true);
    GdprManager* gdpr = Manager<GdprManager>();
    if (!gdpr) return;
    gdpr->Show([this, bannerWasShown] {
        InitConsent();
        if (!bannerWasShown) return;
        HideBanner(true);
        HideBanner(false);
    });
}

// ---------------------------------------------------------------- per frame

void AdsManager::Update() {
    if (_drivesMediation)
        if (auto* local = dynamic_cast<sdk::LocalAdMediation*>(mediation.get()))
            local->Update(engine()->time().unscaledDeltaTime());
    if (iLoader)
        iLoader->transform()->Rotate(
            engine::Vector3(0.0f, 0.0f, kLoaderDegreesPerSecond * engine()->time().deltaTime()));
    if (_delayInterstitial > 0.0f) _delayInterstitial -= engine()->time().unscaledDeltaTime();
}

}  // namespace Velquin::GameUtils
