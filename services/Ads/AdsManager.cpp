/*
 * Runs full-screen ads through one cycle: load, wait for a request, show, close, load again. Awake
 * starts the mediation SDK, whose initialised event passes on the consent and then sets up each
 * format that has an ad unit. A format is a constant table of member pointers, so interstitials
 * and rewarded ads share the methods from loading to closing. A request lives in the pending flag
 * and a stored continuation until its ad hides or fails to display. Before set-up, show requests
 * are refused and their continuation is called at once.
 */
#include "services/Ads/AdsManager.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"
#include "engine/platform/Platform.h"
#include "engine/resources/Registration.h"
#include "engine/resources/ResourceStore.h"
#include "sdk/SdkHost.h"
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

// An override of 0 removes the wait and -1 leaves the choice to the settings; with no settings the
// wait is 20 seconds.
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
    // With no ad unit neither the attribution SDKs nor the mediation is started here; _mediation
    // stays null and both full-screen formats stay disabled, so show requests are refused.
    if (!AnyAdUnit()) {
        VQConfig::LogWarning(kNotInit);
        return;
    }
    if (MmpManager* mmp = Manager<MmpManager>()) mmp->Init();
    StartSdk();
}

void AdsManager::StartSdk() {
    // The engine's SDK host owns and advances the network.
    _mediation = engine()->GetSystem<sdk::SdkHost>().adMediation();
    if (!_mediation) {
        VQConfig::LogWarning("[Ads] no ad-mediation SDK installed");
        return;
    }
    // The subscription, key, user and logging all come before InitializeSdk, so that the event
    // cannot be missed and the SDK starts with these values.
    _mediation->onSdkInitialized.Subscribe(
        *this, [this](const sdk::SdkConfiguration& configuration) { OnSdkInitialized(configuration); });
    _mediation->SetSdkKey(SDK_KEY());
    _mediation->SetUserId(Config() ? Config()->deviceKey(*engine()) : "");
    _mediation->SetVerboseLogging(Config() && HasFlag(Config()->activeLogs, VQLogCategories::ApplovinMax));
    _mediation->InitializeSdk();
}

void AdsManager::OnSdkInitialized(const sdk::SdkConfiguration& configuration) {
    _sdkConfiguration = configuration;
    // Set here and not cleared again; DisplayGDPR uses it to choose the consent screen over the
    // privacy page.
    if (configuration.consentDialogState == sdk::ConsentDialogState::Applies) _hasDataPrivacy = true;
    // Consent goes first because InitAds starts loading ads, and those loads should already be
    // made under the player's stored answer.
    InitConsent();
    InitAds();
}

void AdsManager::InitConsent() {
    VQDataManager* data = Manager<VQDataManager>();
    if (!_mediation || !data) return;
    _mediation->SetHasUserConsent(data->GetGdprAds());
    _mediation->SetIsAgeRestrictedUser(false);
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
    // Set before the HideBanner(false) below, which does nothing but warn while this is false.
    _isEnableBanner = true;
    _mediation->CreateBanner(unit, sdk::BannerPosition::BottomCenter);
    _mediation->SetBannerPlacement(unit, BANNER_PLACEMENT);
    auto& events = _mediation->banner;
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
    // When the settings switch this off, no ShowBanner call is made and _bannerHide stays true
    // until someone calls HideBanner(false).
    if (!Config() || Config()->BannerDisplayOnInit) HideBanner(false);
}

void AdsManager::HideBanner(bool hide) {
    if (!_isEnableBanner) {
        VQConfig::LogWarning(kNotInit);
        return;
    }
    _bannerHide = hide;
    if (hide)
        _mediation->HideBanner(GetBannerKey());
    else
        _mediation->ShowBanner(GetBannerKey());
    SetShown(iBanner, !hide);
}

// ---------------------------------------------------------------- full-screen ads

// What differs between the two full-screen formats; everything else takes one path.
struct AdsManager::FullscreenFormat {
    sdk::AdFormat format;
    const char* retryName;  // the load retry among the manager's delayed calls
    std::string (AdsManager::*unit)() const;
    sdk::FullscreenAdEvents& (*events)(sdk::AdMediation&);
    void (sdk::AdMediation::*load)(const std::string& adUnit);
    bool (sdk::AdMediation::*ready)(const std::string& adUnit) const;
    void (sdk::AdMediation::*show)(const std::string& adUnit, const std::string& placement);
    void (AnalyticsManager::*shown)();
    void (AnalyticsManager::*clicked)();
    void (VQDataManager::*counted)();
    // Ends the show request: takes the caller's continuation out (it may ask for the next ad) and
    // calls it with whether the reward was earned.
    void (*finish)(AdsManager&, bool earned);
    // Closing restarts the wait between two ads of the format.
    bool paced;
};

// The entries follow the field order of FullscreenFormat. The analytics fields `shown` and
// `clicked` have the same type, so swapping them would still compile but report shows as clicks.
const AdsManager::FullscreenFormat AdsManager::kInterstitialFormat{
    sdk::AdFormat::Interstitial,
    "LoadInterstitial",
    &AdsManager::GetInterstitialKey,
    [](sdk::AdMediation& m) -> sdk::FullscreenAdEvents& { return m.interstitial; },
    &sdk::AdMediation::LoadInterstitial,
    &sdk::AdMediation::IsInterstitialReady,
    &sdk::AdMediation::ShowInterstitial,
    &AnalyticsManager::InterstitialShow,
    &AnalyticsManager::InterstitialClick,
    &VQDataManager::IncrementInterstitialsNb,
    [](AdsManager& ads, bool) {
        // The cover goes down before the continuation runs, so a new request made there can raise
        // it again.
        SetShown(ads.iInterstitial, false);
        // The member is emptied before the call; clearing it afterwards would wipe out the
        // continuation of a new request made inside.
        if (std::function<void()> action = std::exchange(ads.aInterstitial, nullptr)) action();
    },
    true,
};

const AdsManager::FullscreenFormat AdsManager::kRewardedFormat{
    sdk::AdFormat::Rewarded,
    "LoadRewardedAd",
    &AdsManager::GetRewardedKey,
    [](sdk::AdMediation& m) -> sdk::FullscreenAdEvents& { return m.rewarded; },
    &sdk::AdMediation::LoadRewardedAd,
    &sdk::AdMediation::IsRewardedAdReady,
    &sdk::AdMediation::ShowRewardedAd,
    &AnalyticsManager::RewardedShow,
    &AnalyticsManager::RewardedClick,
    &VQDataManager::IncrementRewardedsNb,
    [](AdsManager& ads, bool earned) {
        if (std::function<void(bool)> action = std::exchange(ads.aRewarded, nullptr)) action(earned);
    },
    false,
};

AdsManager::AdsManager() : _interstitial{kInterstitialFormat}, _rewarded{kRewardedFormat} {}

std::string AdsManager::UnitOf(const FullscreenAd& ad) const {
    return (this->*ad.format.unit)();
}

// The handlers capture `ad` by reference, which holds because it is a member of this same manager.
void AdsManager::InitFullscreen(FullscreenAd& ad) {
    ad.enabled = true;
    sdk::FullscreenAdEvents& events = ad.format.events(*_mediation);
    events.onLoadFailed.Subscribe(*this, [this, &ad](const std::string&, const sdk::AdError&) {
        Invoke(ad.format.retryName, kLoadRetrySeconds, [this, &ad] { Load(ad); });
    });
    events.onDisplayFailed.Subscribe(*this, [this, &ad](const std::string&, const sdk::AdError&,
                                                        const sdk::AdInfo&) { OnDisplayFailed(ad); });
    events.onDisplayed.Subscribe(*this,
                                 [this, &ad](const std::string&, const sdk::AdInfo&) { OnDisplayed(ad); });
    events.onHidden.Subscribe(*this, [this, &ad](const std::string&, const sdk::AdInfo&) { OnHidden(ad); });
    events.onClicked.Subscribe(*this, [this, &ad](const std::string&, const sdk::AdInfo&) {
        if (AnalyticsManager* analytics = Manager<AnalyticsManager>()) (analytics->*ad.format.clicked)();
    });
    events.onRevenuePaid.Subscribe(*this, [this, &ad](const std::string& adUnit, const sdk::AdInfo& info) {
        AddRevenue(ad.format.format, adUnit, info);
    });
    // Loading comes last, so that the failure handler is in place even if the load answers at
    // once.
    Load(ad);
}

// Uses _mediation unchecked: calls come from InitFullscreen or from the handlers it set up, after
// StartSdk has found the SDK.
void AdsManager::Load(FullscreenAd& ad) {
    (_mediation->*ad.format.load)(UnitOf(ad));
}

bool AdsManager::IsReady(const FullscreenAd& ad) const {
    return ad.enabled && _mediation && (_mediation->*ad.format.ready)(UnitOf(ad));
}

void AdsManager::Show(FullscreenAd& ad) {
    (_mediation->*ad.format.show)(UnitOf(ad), "");
}

void AdsManager::Request(FullscreenAd& ad) {
    // The music pauses at the request, not at the display, so it is already paused while a delayed
    // interstitial waits. Close resumes it whether the ad was shown or failed to display.
    PauseMusic();
    ad.pending = true;
}

void AdsManager::OnDisplayed(FullscreenAd& ad) {
    ad.visible = true;
    FreezeTime();
    // Counted on the display event and not on the request, so an ad that fails to display adds to
    // neither analytics nor the stored count.
    if (AnalyticsManager* analytics = Manager<AnalyticsManager>()) (analytics->*ad.format.shown)();
    if (VQDataManager* data = Manager<VQDataManager>()) (data->*ad.format.counted)();
}

void AdsManager::OnHidden(FullscreenAd& ad) {
    ad.visible = false;
    // Time is restored before Close, so the continuation runs with the game's own time scale back.
    RestoreTime();
    // The reward event has to come before this one to count. Interstitials are handed the flag
    // too, but their finish ignores it.
    Close(ad, _finishRewarded);
    // Only interstitials are paced: with an interval of 20, the next unforced one waits 20 seconds
    // from this closing, while closing a rewarded ad leaves the wait as it was.
    if (ad.format.paced) _delayInterstitial = GetInterstitialDelay();
}

// A show request whose ad never displays gets its continuation now: nothing else would close it.
void AdsManager::OnDisplayFailed(FullscreenAd& ad) {
    if (!ad.pending) {
        Load(ad);
        return;
    }
    Close(ad, false);
}

// Clearing `pending` before finish lets the continuation request the next ad of this format;
// cleared afterwards, it would erase the mark of that new request. The next load is likewise
// started before control goes to the caller.
void AdsManager::Close(FullscreenAd& ad, bool earned) {
    ad.pending = false;
    Load(ad);
    UnPauseMusic();
    ad.format.finish(*this, earned);
}

// ---------------------------------------------------------------- interstitials

void AdsManager::InitInterstitial() {
    if (GetInterstitialKey().empty()) return;
    // The wait starts full, so the first unforced interstitial has to wait out the interval after
    // set-up.
    _delayInterstitial = GetInterstitialDelay();
    InitFullscreen(_interstitial);
}

// `force` skips the wait between ads and nothing else: the first-request gate, a format not set
// up, an open rate popup and an ad that is not ready still refuse.
bool AdsManager::IsInterstitial(bool force) {
    if (!_canDisplayInterstitial) return false;
    if (!_interstitial.enabled) return false;
    if (_delayInterstitial > 0.0f && !force) return false;
    if (RateManager* rate = Manager<RateManager>(); rate && rate->IsShow()) return false;
    return IsReady(_interstitial);
}

bool AdsManager::ShowInterstitial(std::function<void()> action, float delai, bool force) {
    // A request made while one is already pending would replace its continuation.
    if (_interstitial.pending || !IsInterstitial(force)) {
        // The gate starts closed and is opened only here, so the first request is refused even
        // when it is forced and an ad is ready; later ones are judged by the other rules.
        _canDisplayInterstitial = true;
        if (action) action();
        return false;
    }
    // A negative `delai` shows the ad at once without the cover, 0 shows it at once with the
    // cover, and 0.5 raises the cover and calls Show after a delay of 0.5.
    SetShown(iInterstitial, delai >= 0.0f);
    aInterstitial = std::move(action);
    Request(_interstitial);
    if (delai <= 0.0f) {
        Show(_interstitial);
        return true;
    }
    Invoke("_ShowInterstitial", delai, [this] { Show(_interstitial); });
    return true;
}

// ---------------------------------------------------------------- rewarded ads

void AdsManager::InitRewarded() {
    if (GetRewardedKey().empty()) return;
    _mediation->rewarded.onReceivedReward.Subscribe(
        *this,
        [this](const std::string&, const sdk::AdReward&, const sdk::AdInfo&) { _finishRewarded = true; });
    InitFullscreen(_rewarded);
}

bool AdsManager::IsRewardBasedVideo() {
    return IsReady(_rewarded);
}

bool AdsManager::ShowRewarded(std::function<void(bool)> action) {
    // A second request while one is on its way is refused, so the first keeps its callback.
    if (_rewarded.pending || !IsRewardBasedVideo()) {
        if (action) action(false);
        return false;
    }
    aRewarded = std::move(action);
    // Cleared for each request, so a reward earned on an earlier ad cannot count for this one.
    _finishRewarded = false;
    Request(_rewarded);
    Show(_rewarded);
    return true;
}

// ---------------------------------------------------------------- around full-screen ads

void AdsManager::FreezeTime() {
    // Saved first: a game running at 0.5 goes to 0 for the ad and returns to 0.5 in RestoreTime,
    // not to 1.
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
        _mediation ? _mediation->GetSdkConfiguration().countryCode : _sdkConfiguration.countryCode;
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
    // A reference, so that the record lands in the session held by analytics and not in a copy.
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

// The content folders in the resource store's order of precedence: the last overlay first, the root last.
std::vector<std::filesystem::path> AdsManager::ContentFolders() const {
    const engine::ResourceStore& store = engine()->GetSystem<engine::ResourceStore>();
    // Overlays a then b with root r give b, a, r; an empty root is left out.
    std::vector<std::filesystem::path> folders(store.overlays().rbegin(), store.overlays().rend());
    if (!store.contentRoot().empty()) folders.push_back(store.contentRoot());
    return folders;
}

void AdsManager::OpenPrivacyPage(OnPrivacyPageFailed onFailed) {
    const std::string address = DATA_PRIVACY_URL();
    engine::BrowserOpener& browser = engine()->GetSystem<engine::Platform>().browser();
    // Builds the failure callback around the place to read, which is worked out before the browser
    // is asked; an empty onFailed is skipped.
    const auto failed = [onFailed = std::move(onFailed)](std::string whereToRead) {
        return [onFailed, whereToRead = std::move(whereToRead)] {
            if (onFailed) onFailed(whereToRead);
        };
    };
    // A content path names the page shipped with the game; anything else is a web address.
    if (address.empty() || address.find(':') != std::string::npos) {
        browser.Open(address, failed(engine::BrowserOpener::IsAllowedUrl(address) ? address : ""));
        return;
    }
    const std::vector<std::filesystem::path> folders = ContentFolders();
    const std::optional<std::filesystem::path> file = engine::BrowserOpener::PageFile(address, folders);
    browser.OpenPage(address, folders, failed(file ? file->string() : ""));
}

void AdsManager::DisplayGDPR(OnPrivacyPageFailed onFailed) {
    if (!_hasDataPrivacy) {
        OpenPrivacyPage(std::move(onFailed));
        return;
    }
    // Recorded before hiding, as HideBanner(true) overwrites _bannerHide and the banner should
    // come back only if it was up.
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
    // Turns on scaled time, so the loader stands still while the time scale is 0; a frame of 0.02
    // seconds turns it by -5.4 degrees.
    if (iLoader)
        iLoader->transform()->Rotate(
            engine::Vector3(0.0f, 0.0f, kLoaderDegreesPerSecond * engine()->time().deltaTime()));
    // Counted in unscaled time, so the wait runs down even with the game slowed or frozen. It may
    // end slightly below 0, which IsInterstitial treats as over.
    if (_delayInterstitial > 0.0f) _delayInterstitial -= engine()->time().unscaledDeltaTime();
}

}  // namespace Velquin::GameUtils
