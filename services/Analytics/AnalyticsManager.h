#pragma once
// Records play sessions (length, loading time, frame rates with and without full-screen ads, levels
// played, named event counts, ad revenue) and posts each one to the games API when the application
// leaves the foreground or quits; a fresh session opens on return.
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Ref.h"
#include "services/Analytics/AdData.h"
#include "services/Analytics/AnalyticsSources.h"
#include "services/Analytics/AppData.h"
#include "services/Analytics/GameData.h"
#include "services/Analytics/SessionData.h"
#include "services/Analytics/TenjinData.h"
#include "services/Hub/BaseManager.h"

namespace engine {
class Platform;
}

namespace Velquin::GameUtils {

class AdsManager;
class RequestManager;
class VQConfig;

class AnalyticsManager : public BaseManager {
public:
    using GameData = GameUtils::GameData;
    using AdData = GameUtils::AdData;
    using TenjinData = GameUtils::TenjinData;

    // When true every change of the session is logged as "DebugSession " + its JSON.
    static bool SHOW_DEBUG;
    // First frames whose real durations make up the loading time.
    static constexpr int TIME_LOAD_NB = 10;

    void OnGameStarted(int level = 1);
    void OnGameFinished(bool win, float score = 0.0f);
    void AddEvent(const std::string& key, int amount = 1);
    // Keys 0 to 15 count under "custom_event_<key>"; other keys are ignored.
    void AddCustomEvent(int key, int amount = 1);
    void InterstitialShow() { AddEvent("interstitial_show"); }
    void InterstitialClick() { AddEvent("interstitial_click"); }
    void RewardedShow() { AddEvent("rewarded_show"); }
    void RewardedClick() { AddEvent("rewarded_click"); }
    void BannerShow() { AddEvent("banner_show"); }
    void BannerClick() { AddEvent("banner_click"); }

    // The open session, opening one first when there is none (so a late event opens a session).
    SessionData& GetSession();
    bool HasSession() const { return _appData.session.HasValue(); }
    void SessionStart();
    void SessionEnd();

    // Milliseconds of game time since t, truncated.
    int GetPlaytime(double t) const;
    float GetFps() const;
    float GetFpsNoAds() const;
    float GetFpsAds() const;
    std::string GetMMP() const;
    std::string GetAppJson() const;
    std::string GetSessionJson() const;
    std::string GetUrlEmpty(std::string_view action) const;

    const AppData& appData() const { return _appData; }

    // Each source set here replaces what is otherwise read from the hub, its ads manager and
    // configuration, or the platform (there is no fallback yet for the push status and the
    // attribution record).
    void SetSources(AnalyticsSources sources) { _sources = std::move(sources); }
    // Replaces the hub's request manager.
    void SetRequestManager(RequestManager* requestManager);

    // Rounds to the nearest integer, halves to the even neighbour, into 32 bits.
    static int RoundToInt(double value);

protected:
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    void FillAppData();
    void FillClosingMembers(SessionData& session);
    void DebugSession() const;
    double Now() const;
    RequestManager* Requests() const;
    engine::Platform& Platform() const;
    DeviceDetails PlatformDevice() const;
    static float Rate(int frames, double seconds);

    bool _onStart = false;
    AppData _appData;
    std::optional<size_t> _gameD;  // index of the open level record in the session's games
    double _gamePlaytime = 0.0;
    double _sessionPlaytime = 0.0;
    // Frame statistics of the whole run; kept in double so hours of frames do not drift.
    double _timeLoad = 0.0;
    int _timeNb = 0;
    double _fpsNoAdsTime = 0.0;
    int _fpsNoAdsNb = 0;
    double _fpsAdsTime = 0.0;
    int _fpsAdsNb = 0;

    AnalyticsSources _sources;
    engine::Ref<RequestManager> _requestManager;
};

}  // namespace Velquin::GameUtils
