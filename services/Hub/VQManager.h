#pragma once
// The service hub: root of the publisher's service layer. The first hub created wins and survives
// scene reloads; a later one destroys itself with its managers. It gathers its managers once, counts
// launches, schedules the launch and retention milestones and is the game's entry point for
// reporting the start and end of a level.
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>

#include "engine/core/Ref.h"
#include "framework/Resources/ResourceLoadLog.h"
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

class VQManager : public BaseManager, public ResourceLoadLog {
public:
    // The first hub created; kept as VQBehaviour::hubInstance, which the game's components copy.
    static engine::Ref<VQManager>& instance;
    static constexpr const char* VERSION = "0.1.0";
    // Keys of the engine's store, used as they stand (no prefix, no version).
    static constexpr const char* PLAYER_LAUNCH_COUNT = "VQ_PLAYER_LAUNCH_COUNT";
    static constexpr const char* PLAYER_GAME_COUNT = "VQ_PLAYER_GAME_COUNT";
    static constexpr const char* PLAYER_FIRST_DAY = "VQ_PLAYER_FIRST_DAY";
    static constexpr const char* PLAYER_RETENTION_D = "VQ_PLAYER_RETENTION_D";

    // Assigned in the scene.
    std::shared_ptr<VQConfig> vqConfig;

    bool HasGameStarted() const { return _hasGameStarted; }
    // The settings' GUResourceLoad log switch; off without settings.
    bool LogsResourceLoads() const override;

    bool IsFirstTimeAppLaunched();
    int GetPlayerLaunchCount();
    // Reports a level start; ignored while a level is already started.
    void OnGameStarted(int level);
    // Reports the end of the started level; ignored when none is started.
    void OnGameFinished(bool levelComplete, float score = 0.0f);

    // The hub's manager of type M, or its settings asset for VQConfig; null when it has none.
    template <class M>
    M* Find() const {
        if constexpr (std::is_same_v<M, VQConfig>)
            return vqConfig.get();
        else
            return Slot<M>().get();
    }
    // The same through a hub that may be missing.
    template <class M>
    static M* Of(const VQManager* hub) {
        return hub ? hub->Find<M>() : nullptr;
    }

    // The managers found under the hub at its creation; empty when the hub has none of that type.
    const engine::Ref<ABTestingManager>& abTestingManager() const { return Slot<ABTestingManager>(); }
    const engine::Ref<AdsManager>& adsManager() const { return Slot<AdsManager>(); }
    const engine::Ref<AnalyticsManager>& analyticsManager() const { return Slot<AnalyticsManager>(); }
    const engine::Ref<FBManager>& fbManager() const { return Slot<FBManager>(); }
    const engine::Ref<GdprManager>& gdprManager() const { return Slot<GdprManager>(); }
    const engine::Ref<I18nManager>& i18nManager() const { return Slot<I18nManager>(); }
    const engine::Ref<MmpManager>& mmpManager() const { return Slot<MmpManager>(); }
    const engine::Ref<NoInternetManager>& noInternetManager() const { return Slot<NoInternetManager>(); }
    const engine::Ref<PushNotificationManager>& pushNotificationManager() const {
        return Slot<PushNotificationManager>();
    }
    const engine::Ref<RateManager>& rateManager() const { return Slot<RateManager>(); }
    const engine::Ref<RequestManager>& requestManager() const { return Slot<RequestManager>(); }
    const engine::Ref<SettingManager>& settingManager() const { return Slot<SettingManager>(); }
    const engine::Ref<SoundManager>& soundManager() const { return Slot<SoundManager>(); }
    const engine::Ref<VibrationManager>& vibrationManager() const { return Slot<VibrationManager>(); }
    const engine::Ref<VQDataManager>& dataManager() const { return Slot<VQDataManager>(); }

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

    template <class M>
    const engine::Ref<M>& Slot() const {
        return std::get<engine::Ref<M>>(_managers);
    }

    bool _hasGameStarted = false;
    std::tuple<engine::Ref<ABTestingManager>, engine::Ref<AdsManager>, engine::Ref<AnalyticsManager>,
               engine::Ref<FBManager>, engine::Ref<GdprManager>, engine::Ref<I18nManager>,
               engine::Ref<MmpManager>, engine::Ref<NoInternetManager>, engine::Ref<PushNotificationManager>,
               engine::Ref<RateManager>, engine::Ref<RequestManager>, engine::Ref<SettingManager>,
               engine::Ref<SoundManager>, engine::Ref<VibrationManager>, engine::Ref<VQDataManager>>
        _managers;
};

template <class M>
M* BaseManager::Manager() const {
    return VQManager::Of<M>(vqManager());
}

}  // namespace Velquin::GameUtils
