/*
 * Collects one play session's data and posts it as JSON when the app pauses or quits. Start fills
 * the device and game data and opens a session; game results, custom events and the ads manager's
 * reports are then added to the record that GetSession returns, opening one if needed. Update
 * meanwhile sorts each frame into loading, play with a full-screen ad, or play without. SessionEnd
 * fills the closing figures, sends the whole record and drops the session, and a resume opens a
 * new one. Values from other managers or the platform go through `_sources`, where a set function
 * replaces the normal lookup.
 */
#include "services/Analytics/AnalyticsManager.h"

#include <cmath>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/platform/Platform.h"
#include "engine/resources/Registration.h"
#include "services/Ads/AdsManager.h"
#include "services/Analytics/RequestManager.h"
#include "services/Analytics/Uuid.h"
#include "services/Hub/VQConfig.h"
#include "services/Hub/VQManager.h"
#include "services/Mmp/MmpManager.h"
#include "services/Mmp/TenjinManager.h"
#include "services/Social/PushNotificationManager.h"

namespace Velquin::GameUtils {

VQ_REGISTER_COMPONENT(AnalyticsManager)

bool AnalyticsManager::SHOW_DEBUG = false;

namespace {

// Valid custom event keys run from 0 to 15.
constexpr int kCustomEventCount = 16;

// The source's value when one is set, else what the fallback reads from the hub or the platform.
template <class T, class Fallback>
T Read(const std::function<T()>& source, Fallback fallback) {
    // The fallback runs only when no source is set, so a set source also avoids touching the hub
    // or the platform.
    return source ? source() : fallback();
}

}  // namespace

// Rounds to the nearest int and clamps what does not fit, as casting an out-of-range double is
// undefined. In the default rounding mode ties go to the even number: 2.5 gives 2 and 3.5 gives 4.
int AnalyticsManager::RoundToInt(double value) {
    const double rounded = std::nearbyint(value);
    // Written as a negated comparison so that NaN, for which each comparison is false, lands here
    // too and becomes 0.
    if (!(rounded >= std::numeric_limits<int>::min()))
        return std::isnan(rounded) ? 0 : std::numeric_limits<int>::min();
    if (rounded > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    return static_cast<int>(rounded);
}

// Whole frames per second, or 0 when nothing was measured, which also avoids the division by zero.
// 100 frames in 1.7 s are 58.8 and give 59.
float AnalyticsManager::Rate(int frames, double seconds) {
    if (frames == 0 || seconds == 0.0) return 0.0f;
    return static_cast<float>(RoundToInt(frames / seconds));
}

void AnalyticsManager::SetRequestManager(RequestManager* requestManager) {
    _requestManager = requestManager;
}

engine::Platform& AnalyticsManager::Platform() const {
    return engine()->GetSystem<engine::Platform>();
}

DeviceDetails AnalyticsManager::PlatformDevice() const {
    const engine::DeviceInfo& device = Platform().deviceInfo();
    return DeviceDetails{device.model,          device.operatingSystem,       device.memoryMB,
                         device.processorCount, device.processorFrequencyMHz, device.processorType};
}

// A manager set by SetRequestManager takes precedence over the one under the hub. The result may
// be null, so callers check it.
RequestManager* AnalyticsManager::Requests() const {
    if (RequestManager* requests = _requestManager.get()) return requests;
    return Manager<RequestManager>();
}

double AnalyticsManager::Now() const {
    return engine()->time().time();
}

// Milliseconds from `t` to now, with the fraction cut off: 2.5 s give 2500. The clamp takes effect
// after about 24.8 days, where an int runs out.
int AnalyticsManager::GetPlaytime(double t) const {
    const double ms = (Now() - t) * 1000.0;
    if (ms >= std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    return static_cast<int>(ms);
}

// Divides all frames by all the time instead of averaging the two rates. 600 frames in 10 s
// without ads and 30 in 1 s with ads give 630 / 11, so 57, not the mean of 60 and 30.
float AnalyticsManager::GetFps() const {
    return Rate(_fpsNoAdsNb + _fpsAdsNb, _fpsNoAdsTime + _fpsAdsTime);
}
float AnalyticsManager::GetFpsNoAds() const {
    return Rate(_fpsNoAdsNb, _fpsNoAdsTime);
}
float AnalyticsManager::GetFpsAds() const {
    return Rate(_fpsAdsNb, _fpsAdsTime);
}

// Adjust is asked first and wins when both are switched on.
std::string AnalyticsManager::GetMMP() const {
    if (Read(_sources.mmpAdjust, [this] { return Config() && Config()->MmpAdjust; })) return "ADJUST";
    if (Read(_sources.mmpTenjin, [this] { return Config() && Config()->MmpTenjin; })) return "TENJIN";
    return "";
}

std::string AnalyticsManager::GetAppJson() const {
    return engine::ToJson(_appData);
}

std::string AnalyticsManager::GetSessionJson() const {
    return engine::ToJson(_appData.session);
}

std::string AnalyticsManager::GetUrlEmpty(std::string_view action) const {
    return RequestManager::GetUrlEmptyStatic("analytics/" + std::string(action));
}

void AnalyticsManager::Start() {
    FillAppData();
    SessionStart();
    // Lets OnApplicationPause act from now on; set only once the app data and the first session
    // exist.
    _onStart = true;
}

// Runs once, from Start. Of these values only the advertising id is read again later, in
// SessionEnd.
void AnalyticsManager::FillAppData() {
    if (RequestManager* requests = Requests()) {
        _appData.device_key = requests->GetDeviceKey();
        _appData.device_platform = requests->GetDevicePlatform();
        _appData.device_advertising_id = requests->GetDeviceAdvertisingId();
        _appData.game_key = requests->GetGameKey();
        _appData.game_version = requests->GetGameVersion();
        _appData.game_ab_testing = requests->GetGameAbTesting();
    } else {
        engine::Log::Error("[GameUtils] AnalyticsManager : no request manager under the hub");
    }
    const DeviceDetails device = Read(_sources.device, [this] { return PlatformDevice(); });
    _appData.device_model = device.model;
    _appData.device_os_version = device.osVersion;
    _appData.device_memory_size = device.memoryMb;
    _appData.device_processor_count = device.processorCount;
    _appData.device_processor_frequency = device.processorFrequencyMhz;
    _appData.device_processor_type = device.processorType;
    _appData.sdk_version = VQConfig::VERSION;
}

// Returns the open session, creating it on first need. The reference is good only until SessionEnd
// resets the session, so callers should fetch it anew rather than keep it.
SessionData& AnalyticsManager::GetSession() {
    if (!_appData.session) {
        SessionData session;
        _sessionPlaytime = Now();
        session.key = Uuid::NewV4();
        session.bundleID = Read(_sources.bundleId, [this] { return Platform().application().identifier; });
        session.mmp = GetMMP();
        session.mediation = "APPLOVIN";
        session.installerName =
            Read(_sources.installerName, [this] { return Platform().application().installerName; });
        _appData.session = std::move(session);
    }
    SessionData& session = *_appData.session;
    // Read again on each call and not just at creation, so attribution data that turns up after
    // the session was opened still gets into it.
    session.tenjin = SharedRecord<TenjinData>(Read(_sources.tenjin, [this] {
        MmpManager* mmp = Manager<MmpManager>();
        TenjinManager* tenjin = mmp ? mmp->tenjinManager.get() : nullptr;
        return tenjin ? tenjin->tenjinData : std::shared_ptr<TenjinData>();
    }));
    return session;
}

void AnalyticsManager::SessionStart() {
    if (_appData.session) return;
    GetSession();
    DebugSession();
}

void AnalyticsManager::Update() {
    const double d = engine()->time().unscaledDeltaTime();
    // The first TIME_LOAD_NB frames count as loading time and stay out of the frame rates, which
    // long start-up frames would pull down.
    if (_timeNb < TIME_LOAD_NB) {
        _timeLoad += d;
        ++_timeNb;
        return;
    }
    if (Read(_sources.fullScreenAdVisible, [this] {
            const AdsManager* ads = Manager<AdsManager>();
            return ads && ads->IsInterstitialOrRewardedVisible();
        })) {
        _fpsAdsTime += d;
        ++_fpsAdsNb;
        return;
    }
    _fpsNoAdsTime += d;
    ++_fpsNoAdsNb;
}

void AnalyticsManager::OnGameStarted(int level) {
    SessionData& session = GetSession();
    // A game still open when the next one starts keeps the status "START" and gets its playtime
    // here, before `_gamePlaytime` is overwritten. `_gameD` is cleared together with the session,
    // so the index always belongs to this one.
    if (_gameD) session.games[*_gameD].playtime = GetPlaytime(_gamePlaytime);
    _gamePlaytime = Now();
    session.games.push_back(GameData{level, 0.0f, "START", 0});
    // An index and not a pointer, because a later push_back may move the games in memory.
    _gameD = session.games.size() - 1;
    ++session.nb_start;
    DebugSession();
}

void AnalyticsManager::OnGameFinished(bool win, float score) {
    // A result counts only for an open game, so a second call for the same game changes nothing.
    if (!_gameD) return;
    SessionData& session = GetSession();
    GameData& game = session.games[*_gameD];
    game.score = score;
    game.playtime = GetPlaytime(_gamePlaytime);
    // `nb_start` holds the games without a result; finishing moves one to wins or losses. Three
    // starts, one win and one loss leave 1, 1 and 1.
    --session.nb_start;
    if (win) {
        game.status = "WIN";
        ++session.nb_win;
    } else {
        game.status = "LOSE";
        ++session.nb_lose;
    }
    _gameD.reset();
    DebugSession();
}

void AnalyticsManager::AddEvent(const std::string& key, int amount) {
    GetSession().events.Add(key, amount);
    DebugSession();
}

void AnalyticsManager::AddCustomEvent(int key, int amount) {
    // Keys outside the range are dropped silently. Key 3 becomes the event "custom_event_3".
    if (key < 0 || key >= kCustomEventCount) return;
    AddEvent("custom_event_" + std::to_string(key), amount);
}

// Fills what is known only at the end, or may change while the session runs, just before it is
// sent.
void AnalyticsManager::FillClosingMembers(SessionData& session) {
    session.is_first = Read(_sources.isFirstTimeAppLaunched,
                            [this] { return vqManager() && vqManager()->IsFirstTimeAppLaunched(); });
    session.is_consent_flow_shown = Read(_sources.isConsentFlowShown, [this] {
        const AdsManager* ads = Manager<AdsManager>();
        return ads && ads->isConsentFlowShown;
    });
    session.consent_flow_status = Read(_sources.consentFlowStatus, [this] {
        const AdsManager* ads = Manager<AdsManager>();
        return ads ? ads->consentFlowStatus : 0;
    });
    session.playtime = GetPlaytime(_sessionPlaytime);
    session.time_load = RoundToInt(_timeLoad);
    session.time_ads = RoundToInt(_fpsAdsTime);
    session.time_no_ads = RoundToInt(_fpsNoAdsTime);
    // The rates are already whole numbers, so the cast loses nothing.
    session.fps = static_cast<int>(GetFps());
    session.fps_ads = static_cast<int>(GetFpsAds());
    session.fps_no_ads = static_cast<int>(GetFpsNoAds());
    session.app_tracking_status = Read(_sources.appTrackingStatus, [this] {
        const AdsManager* ads = Manager<AdsManager>();
        return ads ? ads->GetAppTrackingStatus() : std::string();
    });
    session.push_notif_status = Read(_sources.pushNotifStatus, [this] {
        PushNotificationManager* push = Manager<PushNotificationManager>();
        return push ? push->GetStatus() : std::string();
    });
}

void AnalyticsManager::SessionEnd() {
    // Makes a second end harmless: quitting after a pause finds no session and sends nothing
    // twice.
    if (!_appData.session) return;
    RequestManager* requests = Requests();
    if (requests) _appData.device_advertising_id = requests->GetDeviceAdvertisingId();
    SessionData& session = *_appData.session;
    FillClosingMembers(session);
    // A playtime of 0 marks a last game that was never finished; it gets the time played up to
    // now.
    if (!session.games.empty() && session.games.back().playtime == 0)
        session.games.back().playtime = GetPlaytime(_gamePlaytime);
    if (requests) {
        // The JSON is built here, before the Reset below empties the session it contains.
        requests->SendPost(GetUrlEmpty("session"), GetAppJson());
    } else {
        engine::Log::Error("[GameUtils] AnalyticsManager : no request manager under the hub");
    }
    DebugSession();
    // The session is dropped even when there was no request manager to send it. The game index
    // goes with it, as it pointed into that session's list.
    _appData.session.Reset();
    _gameD.reset();
}

void AnalyticsManager::OnApplicationPause(bool paused) {
    // A pause or resume reported before Start is ignored, since the app data is not filled yet.
    if (!_onStart) return;
    if (paused) {
        SessionEnd();
        return;
    }
    SessionStart();
}

void AnalyticsManager::OnApplicationQuit() {
    BaseManager::OnApplicationQuit();
    SessionEnd();
}

void AnalyticsManager::DebugSession() const {
    // Checked first so that the JSON is not built when debugging is off.
    if (!SHOW_DEBUG) return;
    engine::Log::Info("DebugSession " + GetSessionJson());
}

}  // namespace Velquin::GameUtils
