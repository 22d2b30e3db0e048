/*
 * Plays an ad network on a queue of delayed calls: requests change per-unit state at once and post
 * their outcome, and Update later runs it and raises the events. A full-screen ad goes from Load
 * through FinishLoad to ready, then from Show through Display to the single on-screen slot, which
 * AdvanceShownAd counts down until Close. A banner cycles between LoadBanner, FinishBannerLoad and
 * the countdown in AdvanceBanners. Loads requested before start-up has finished fail, so
 * InitializeSdk must come first. Random outcomes share one seeded generator, so the order of draws
 * is part of a repeatable run.
 */
#include "sdk/ads/LocalAdMediation.h"

#include <cstdio>
#include <utility>

#include "engine/log/Log.h"

namespace sdk {

namespace {
constexpr double kNoDelay = 0.0;
}  // namespace

LocalAdMediation::LocalAdMediation(LocalAdSettings settings) {
    SetSettings(std::move(settings));
}

void LocalAdMediation::SetSettings(LocalAdSettings settings) {
    _settings = std::move(settings);
    // Restarts the sequence of draws even in mid-run. Calls already posted keep the delay they
    // were posted with.
    _random.Seed(_settings.seed);
}

void LocalAdMediation::Update(double realDelta) {
    // The ad already on screen counts down first, so one shown during this update starts counting
    // from the next.
    AdvanceShownAd(realDelta);
    // Runs before the queued calls, so a banner that finishes loading in this update keeps its
    // full refresh interval instead of losing this delta from it.
    AdvanceBanners(realDelta);
    _calls.Advance(realDelta);
}

// ---------------------------------------------------------------- start-up

void LocalAdMediation::InitializeSdk() {
    // Counts repeated calls too, although only the first one starts anything.
    ++_initializeCalls;
    if (_initializing || _initialized) return;
    _initializing = true;
    _calls.Post(_settings.initDelay, [this] {
        // Flags and record are set before the event, so a handler already sees the SDK as
        // initialized and may load ads at once. The settings are read here, so ones replaced
        // during the wait decide the record.
        _initializing = false;
        _initialized = true;
        _configuration = SdkConfiguration{_settings.consentDialogState, _settings.countryCode};
        onSdkInitialized.Raise(_configuration);
    });
}

// ---------------------------------------------------------------- full-screen ads

void LocalAdMediation::Load(AdFormat format, const std::string& adUnit) {
    FullscreenUnit& unit = _units[adUnit];
    unit.format = format;
    ++unit.loadRequests;
    // The SDK ignores a load while one is under way or an ad is waiting to be shown.
    if (unit.loading || unit.ready) return;
    unit.loading = true;
    // The outcome is fixed at request time. Before start-up has finished the draw is skipped, so
    // an early load uses up neither a forced failure nor a random number.
    const bool fails = !_initialized || DrawLoadFailure();
    _calls.Post(_settings.loadDelay, [this, format, adUnit, fails] { FinishLoad(format, adUnit, fails); });
}

void LocalAdMediation::FinishLoad(AdFormat format, const std::string& adUnit, bool fails) {
    FullscreenUnit& unit = _units[adUnit];
    // Cleared before any event, since Load ignores requests while this is set and a failure
    // handler could not retry from inside its callback.
    unit.loading = false;
    if (fails) {
        const bool early = !_initialized;
        AdError error{early ? AdErrorCode::NotInitialized : AdErrorCode::NoFill,
                      early ? "SDK not initialized" : "No fill"};
        EventsOf(format).onLoadFailed.Raise(adUnit, error);
        return;
    }
    // Set before onLoaded, so a handler may show the ad straight away. The placement stays empty
    // until Show supplies it.
    unit.ready = true;
    unit.info = MakeInfo(format, adUnit, "");
    EventsOf(format).onLoaded.Raise(adUnit, unit.info);
}

bool LocalAdMediation::IsReady(AdFormat format, const std::string& adUnit) const {
    auto it = _units.find(adUnit);
    return it != _units.end() && it->second.format == format && it->second.ready;
}

void LocalAdMediation::Show(AdFormat format, const std::string& adUnit, const std::string& placement) {
    auto it = _units.find(adUnit);
    // A copy, so the placement of this request does not change the stored record. A unit that was
    // never loaded gets a record with only its identifier and format.
    AdInfo info = it != _units.end() ? it->second.info : AdInfo{adUnit, format, "", "", "", "", 0.0, ""};
    info.placement = placement;
    // Both refusals come before ready is cleared, so an ad refused because another one is showing
    // stays loaded for a later try. The pending flag covers the gap between an accepted request
    // and Display.
    if (_onScreen || _displayPending) {
        FailDisplay(format, adUnit, AdErrorCode::FullscreenAdAlreadyShowing, info);
        return;
    }
    if (!IsReady(format, adUnit)) {
        FailDisplay(format, adUnit, AdErrorCode::NotReady, info);
        return;
    }
    // The ad is used up by the request, whether or not it then displays.
    it->second.ready = false;
    // A forced failure skips the draw and so leaves the random sequence where it was.
    bool fails = _forcedDisplayFailures > 0 || Draw(_settings.displayFailureRate);
    if (_forcedDisplayFailures > 0) --_forcedDisplayFailures;
    _displayPending = true;
    _calls.Post(kNoDelay, [this, format, adUnit, info, fails] { Display(format, adUnit, info, fails); });
}

void LocalAdMediation::Display(AdFormat format, const std::string& adUnit, AdInfo info, bool fails) {
    // Released first, so a handler of the failure may request another ad.
    _displayPending = false;
    if (fails) {
        EventsOf(format).onDisplayFailed.Raise(adUnit, AdError{AdErrorCode::DisplayFailed, "Display failed"},
                                               info);
        return;
    }
    const double runTime = RunTimeOf(format);
    // The click point is measured in remaining time: a rewarded ad of 15 seconds is clicked once
    // 7.5 are left. A negative value means no click.
    const double clickAt = Draw(_settings.clickRate) ? runTime / 2.0 : -1.0;
    // Filled before the events, so handlers that ask for the shown ad find it.
    _onScreen = OnScreen{adUnit, info, runTime, clickAt, false};
    EventsOf(format).onDisplayed.Raise(adUnit, info);
    EventsOf(format).onRevenuePaid.Raise(adUnit, info);
}

void LocalAdMediation::FailDisplay(AdFormat format, const std::string& adUnit, AdErrorCode code,
                                   const AdInfo& info) {
    const char* message = code == AdErrorCode::NotReady ? "Ad not ready" : "Another ad is showing";
    // Touches no unit state. The message points to a string literal, so it is still valid when the
    // queued call runs.
    _calls.Post(kNoDelay, [this, format, adUnit, code, message, info] {
        EventsOf(format).onDisplayFailed.Raise(adUnit, AdError{code, message}, info);
    });
}

void LocalAdMediation::AdvanceShownAd(double realDelta) {
    if (!_onScreen) return;
    _onScreen->remaining -= realDelta;
    // Tested with <= because a frame can jump past the click point. With 15 seconds left and a
    // delta of 20, remaining becomes -5: the click is raised first, and the ad closes in the same
    // update.
    if (!_onScreen->clicked && _onScreen->clickAt >= 0.0 && _onScreen->remaining <= _onScreen->clickAt) {
        _onScreen->clicked = true;
        EventsOf(_onScreen->info.format).onClicked.Raise(_onScreen->adUnit, _onScreen->info);
    }
    if (_onScreen && _onScreen->remaining <= 0.0) Close(true);
}

void LocalAdMediation::Close(bool ranToEnd) {
    // Cleared before raising, so a handler may show the next ad at once.
    OnScreen shown = std::move(*_onScreen);
    _onScreen.reset();
    // Only an ad that used up its run time pays the reward; Skip passes false. The reward is read
    // from the settings in force now, not those at display.
    if (shown.info.format == AdFormat::Rewarded && ranToEnd)
        rewarded.onReceivedReward.Raise(shown.adUnit, _settings.reward, shown.info);
    EventsOf(shown.info.format).onHidden.Raise(shown.adUnit, shown.info);
}

double LocalAdMediation::ShownAdRemaining() const {
    return _onScreen && _onScreen->remaining > 0.0 ? _onScreen->remaining : 0.0;
}

std::vector<std::string> LocalAdMediation::BannerUnits() const {
    std::vector<std::string> units;
    for (const auto& [unit, banner] : _banners) units.push_back(unit);
    return units;
}

bool LocalAdMediation::Skip() {
    if (!_onScreen) return false;
    _calls.Post(kNoDelay, [this] {
        // Checked again because AdvanceShownAd runs earlier in the update and may have closed the
        // ad already, in which case a rewarded ad has paid its reward.
        if (_onScreen) Close(false);
    });
    return true;
}

bool LocalAdMediation::ClickShownAd() {
    if (!_onScreen) return false;
    const std::string adUnit = _onScreen->adUnit;
    _calls.Post(kNoDelay, [this, adUnit] {
        // The unit must still match, so a tap is not credited to a different unit that took the
        // screen meanwhile. The clicked flag is left alone, so a simulated click may still follow.
        if (_onScreen && _onScreen->adUnit == adUnit)
            EventsOf(_onScreen->info.format).onClicked.Raise(adUnit, _onScreen->info);
    });
    return true;
}

// ---------------------------------------------------------------- banner

void LocalAdMediation::CreateBanner(const std::string& adUnit, BannerPosition position) {
    // A second create keeps the first position and starts no new load.
    if (_banners.contains(adUnit)) return;
    Banner& slot = _banners[adUnit];
    slot.position = position;
    LoadBanner(adUnit);
}

void LocalAdMediation::SetBannerPlacement(const std::string& adUnit, const std::string& placement) {
    auto it = _banners.find(adUnit);
    if (it == _banners.end()) {
        engine::Log::Warning("[LocalAds] placement set on a banner that was not created");
        return;
    }
    it->second.placement = placement;
    // Written twice: the slot's copy goes into ads loaded later, this one into further events of
    // the ad already loaded.
    it->second.info.placement = placement;
}

void LocalAdMediation::SetBannerVisible(const std::string& adUnit, bool visible) {
    auto it = _banners.find(adUnit);
    if (it == _banners.end()) {
        engine::Log::Warning("[LocalAds] show or hide of a banner that was not created");
        return;
    }
    Banner& slot = it->second;
    slot.visible = visible;
    // Each loaded ad pays one impression, on its first showing. The flag is set before the call is
    // posted, so hiding and showing again in the same frame does not pay twice.
    if (visible && slot.loaded && !slot.impressionPaid) {
        slot.impressionPaid = true;
        _calls.Post(kNoDelay, [this, adUnit] {
            auto found = _banners.find(adUnit);
            if (found != _banners.end()) banner.onRevenuePaid.Raise(adUnit, found->second.info);
        });
    }
}

void LocalAdMediation::LoadBanner(const std::string& adUnit) {
    Banner& slot = _banners[adUnit];
    slot.loading = true;
    const bool fails = !_initialized || DrawLoadFailure();
    _calls.Post(_settings.loadDelay, [this, adUnit, fails] { FinishBannerLoad(adUnit, fails); });
}

void LocalAdMediation::FinishBannerLoad(const std::string& adUnit, bool fails) {
    Banner& slot = _banners[adUnit];
    slot.loading = false;
    // Restarts the wait after success and failure alike. The countdown stands still during a load,
    // so with the defaults refreshes come about 31 seconds apart: 30 of waiting and 1 of loading.
    slot.untilReload = _settings.bannerRefreshInterval;
    // A failed refresh leaves the loaded flag and the previous ad's record as they were.
    if (fails) {
        const bool early = !_initialized;
        banner.onLoadFailed.Raise(adUnit, AdError{early ? AdErrorCode::NotInitialized : AdErrorCode::NoFill,
                                                  early ? "SDK not initialized" : "No fill"});
        return;
    }
    slot.loaded = true;
    // A refreshed ad is a new impression. If the banner is hidden now, SetBannerVisible pays it at
    // the next showing.
    slot.impressionPaid = false;
    slot.info = MakeInfo(AdFormat::Banner, adUnit, slot.placement);
    banner.onLoaded.Raise(adUnit, slot.info);
    if (slot.visible) PayBannerImpression(slot, adUnit);
}

void LocalAdMediation::PayBannerImpression(Banner& slot, const std::string& adUnit) {
    slot.impressionPaid = true;
    banner.onRevenuePaid.Raise(adUnit, slot.info);
}

void LocalAdMediation::AdvanceBanners(double realDelta) {
    for (auto& [adUnit, slot] : _banners) {
        if (slot.loading) continue;
        // A shown banner refreshes; a failed one retries whether shown or not.
        if (slot.loaded && !slot.visible) continue;
        // Hiding a loaded banner pauses its countdown. Shown for 10 of 30 seconds and then hidden,
        // it reloads after 20 more seconds on screen.
        slot.untilReload -= realDelta;
        // Only marks the slot and posts a call. The key already exists, so the map does not grow
        // during this loop, and no event is raised from inside it.
        if (slot.untilReload <= 0.0) LoadBanner(adUnit);
    }
}

bool LocalAdMediation::ClickBanner(const std::string& adUnit) {
    auto it = _banners.find(adUnit);
    if (it == _banners.end() || !it->second.visible || !it->second.loaded) return false;
    _calls.Post(kNoDelay, [this, adUnit] {
        auto found = _banners.find(adUnit);
        // Hiding the banner before the queued call runs drops the click.
        if (found != _banners.end() && found->second.visible)
            banner.onClicked.Raise(adUnit, found->second.info);
    });
    return true;
}

// ---------------------------------------------------------------- inspection

int LocalAdMediation::LoadRequests(const std::string& adUnit) const {
    auto it = _units.find(adUnit);
    // Includes requests that Load ignored; banner loads are not counted.
    return it == _units.end() ? 0 : it->second.loadRequests;
}

bool LocalAdMediation::IsLoading(const std::string& adUnit) const {
    // Full-screen units are searched first, so an identifier used for both kinds reports the
    // full-screen one.
    if (auto it = _units.find(adUnit); it != _units.end()) return it->second.loading;
    if (auto it = _banners.find(adUnit); it != _banners.end()) return it->second.loading;
    return false;
}

std::optional<AdInfo> LocalAdMediation::ShownAd() const {
    if (!_onScreen) return std::nullopt;
    return _onScreen->info;
}

bool LocalAdMediation::IsBannerVisible(const std::string& adUnit) const {
    auto it = _banners.find(adUnit);
    return it != _banners.end() && it->second.visible;
}

bool LocalAdMediation::IsBannerLoaded(const std::string& adUnit) const {
    auto it = _banners.find(adUnit);
    return it != _banners.end() && it->second.loaded;
}

std::optional<BannerPosition> LocalAdMediation::BannerPositionOf(const std::string& adUnit) const {
    auto it = _banners.find(adUnit);
    if (it == _banners.end()) return std::nullopt;
    return it->second.position;
}

std::string LocalAdMediation::BannerPlacement(const std::string& adUnit) const {
    auto it = _banners.find(adUnit);
    return it == _banners.end() ? std::string() : it->second.placement;
}

// ---------------------------------------------------------------- helpers

FullscreenAdEvents& LocalAdMediation::EventsOf(AdFormat format) {
    // Anything but Rewarded gets the interstitial events; banner code raises its own events
    // directly and does not come through here.
    return format == AdFormat::Rewarded ? static_cast<FullscreenAdEvents&>(rewarded) : interstitial;
}

bool LocalAdMediation::Draw(double rate) {
    // Rates at or beyond the ends are answered without a draw, so they do not shift later random
    // results.
    if (rate <= 0.0) return false;
    if (rate >= 1.0) return true;
    return _random.Value() < static_cast<float>(rate);
}

bool LocalAdMediation::DrawLoadFailure() {
    // One counter serves full-screen and banner loads alike, in the order they are requested.
    if (_forcedLoadFailures > 0) {
        --_forcedLoadFailures;
        return true;
    }
    return Draw(_settings.loadFailureRate);
}

AdInfo LocalAdMediation::MakeInfo(AdFormat format, const std::string& adUnit, const std::string& placement) {
    AdInfo info;
    info.adUnitIdentifier = adUnit;
    info.format = format;
    info.placement = placement;
    const auto& names = _settings.networkNames;
    // An empty list uses a fixed name and takes no draw, which shifts the placement and revenue
    // drawn after it.
    info.networkName = names.empty()
                           ? "Local Network"
                           : names[static_cast<size_t>(_random.Range(0, static_cast<int>(names.size())))];
    char buffer[32];
    std::snprintf(buffer, sizeof(buffer), "%s-%04d", AdFormatName(format), _random.Range(0, 10000));
    info.networkPlacement = buffer;
    // The counter is shared by all formats and is not reset by SetSettings. The first creative is
    // cr-00000001.
    std::snprintf(buffer, sizeof(buffer), "cr-%08x", _nextCreative++);
    info.creativeIdentifier = buffer;
    const RevenueRange range = format == AdFormat::Banner     ? _settings.bannerRevenue
                               : format == AdFormat::Rewarded ? _settings.rewardedRevenue
                                                              : _settings.interstitialRevenue;
    // Linear between the two ends: a rewarded range of 0.005 to 0.04 with a draw of 0.5 gives
    // 0.0225.
    info.revenue = range.min + (range.max - range.min) * static_cast<double>(_random.Value());
    info.revenuePrecision = "estimated";
    return info;
}

double LocalAdMediation::RunTimeOf(AdFormat format) const {
    return format == AdFormat::Rewarded ? _settings.rewardedRunTime : _settings.interstitialRunTime;
}

}  // namespace sdk
