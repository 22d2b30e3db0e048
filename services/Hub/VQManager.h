#pragma once
// The service hub: root of the publisher's service layer. The first hub created wins and survives
// scene reloads; a later one destroys itself with its managers. It gathers its managers once, counts
// launches, schedules the launch and retention milestones and is the game's entry point for
// reporting the start and end of a level.
#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "services/Hub/BaseManager.h"
#include "services/Hub/ShortDate.h"

namespace engine {
class KeyValueStore;
}

namespace Velquin::GameUtils {

class VQConfig;
class ABTestingManager;
class AdsManager;
class AnalyticsManager;
class FBManager;
class GdprManager;
class I18nManager;
class MmpManager;
class NoInternetManager;
class PushNotificationManager;
class RateManager;
class RequestManager;
class SettingManager;
class SoundManager;
class VibrationManager;
class VQDataManager;

class VQManager : public BaseManager {
public:
    static engine::Ref<VQManager> instance;
    static constexpr const char* VERSION = "0.1.0";
    // Keys of the engine's store, used as they stand (no prefix, no version).
    static constexpr const char* PLAYER_LAUNCH_COUNT = "VQ_PLAYER_LAUNCH_COUNT";
    static constexpr const char* PLAYER_GAME_COUNT = "VQ_PLAYER_GAME_COUNT";
    static constexpr const char* PLAYER_FIRST_DAY = "VQ_PLAYER_FIRST_DAY";
    static constexpr const char* PLAYER_RETENTION_D = "VQ_PLAYER_RETENTION_D";

    // Assigned in the scene.
    std::shared_ptr<VQConfig> vqConfig;

    bool HasGameStarted() const { return _hasGameStarted; }

    bool IsFirstTimeAppLaunched();
    int GetPlayerLaunchCount();
    // Reports a level start; ignored while a level is already started.
    void OnGameStarted(int level);
    // Reports the end of the started level; ignored when none is started.
    void OnGameFinished(bool levelComplete, float score = 0.0f);

    // The managers found under the hub at its creation; empty when the hub has none of that type.
    const engine::Ref<ABTestingManager>& abTestingManager() const { return _abTestingManager; }
    const engine::Ref<AdsManager>& adsManager() const { return _adsManager; }
    const engine::Ref<AnalyticsManager>& analyticsManager() const { return _analyticsManager; }
    const engine::Ref<FBManager>& fbManager() const { return _fbManager; }
    const engine::Ref<GdprManager>& gdprManager() const { return _gdprManager; }
    const engine::Ref<I18nManager>& i18nManager() const { return _i18nManager; }
    const engine::Ref<MmpManager>& mmpManager() const { return _mmpManager; }
    const engine::Ref<NoInternetManager>& noInternetManager() const { return _noInternetManager; }
    const engine::Ref<PushNotificationManager>& pushNotificationManager() const {
        return _pushNotificationManager;
    }
    const engine::Ref<RateManager>& rateManager() const { return _rateManager; }
    const engine::Ref<RequestManager>& requestManager() const { return _requestManager; }
    const engine::Ref<SettingManager>& settingManager() const { return _settingManager; }
    const engine::Ref<SoundManager>& soundManager() const { return _soundManager; }
    const engine::Ref<VibrationManager>& vibrationManager() const { return _vibrationManager; }
    const engine::Ref<VQDataManager>& dataManager() const { return _dataManager; }

protected:
    void Awake() override;

private:
    void GatherManagers();
    void CountLaunch();
    void ScheduleLaunchMilestone();
    void ScheduleRetention(int day);
    // Sends the attribution event once the attribution SDKs are initialised.
    void SendOnMmpsInit(std::string eventName);
    void SilenceReleaseLogs();
    // The short date text of the device's culture.
    ShortDate DeviceDates() const;
    engine::KeyValueStore& Store() const;

    bool _hasGameStarted = false;
    engine::Ref<ABTestingManager> _abTestingManager;
    engine::Ref<AdsManager> _adsManager;
    engine::Ref<AnalyticsManager> _analyticsManager;
    engine::Ref<FBManager> _fbManager;
    engine::Ref<GdprManager> _gdprManager;
    engine::Ref<I18nManager> _i18nManager;
    engine::Ref<MmpManager> _mmpManager;
    engine::Ref<NoInternetManager> _noInternetManager;
    engine::Ref<PushNotificationManager> _pushNotificationManager;
    engine::Ref<RateManager> _rateManager;
    engine::Ref<RequestManager> _requestManager;
    engine::Ref<SettingManager> _settingManager;
    engine::Ref<SoundManager> _soundManager;
    engine::Ref<VibrationManager> _vibrationManager;
    engine::Ref<VQDataManager> _dataManager;
};

}  // namespace Velquin::GameUtils
