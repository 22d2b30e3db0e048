/*
 * Keeps a single hub alive across scenes, finds the service managers below its object and
 * maintains the launch, retention and game counters in the persistent store. Awake sets the order:
 * managers are gathered before the milestones are scheduled, since those look up the attribution
 * manager, and the launch is counted before its number is tested. During play, OnGameStarted and
 * OnGameFinished work as a pair around one flag and pass each game on to analytics and the level
 * counters.
 */
#include "services/Hub/VQManager.h"

#include <chrono>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/platform/Platform.h"
#include "engine/resources/Registration.h"
#include "engine/storage/PersistentStore.h"
#include "framework/Core/VQBehaviour.h"
#include "services/ABTesting/ABTestingManager.h"
#include "services/Ads/AdsManager.h"
#include "services/Analytics/AnalyticsManager.h"
#include "services/Analytics/RequestManager.h"
#include "services/Data/VQDataManager.h"
#include "services/Gdpr/GdprManager.h"
#include "services/Hub/ShortDate.h"
#include "services/Hub/VQConfig.h"
#include "services/I18n/I18nManager.h"
#include "services/Mmp/MmpManager.h"
#include "services/Mmp/NoInternetManager.h"
#include "services/Mmp/RateManager.h"
#include "services/Settings/SettingManager.h"
#include "services/Social/FBManager.h"
#include "services/Social/PushNotificationManager.h"
#include "services/Sound/SoundManager.h"
#include "services/Vibration/VibrationManager.h"

namespace Velquin::GameUtils {

// A reference to the slot in VQBehaviour, not a second variable: setting one sets the other.
engine::Ref<VQManager>& VQManager::instance = VQBehaviour::hubInstance;

VQ_REGISTER_COMPONENT(VQManager, field(&VQManager::vqConfig, "vqConfig"))

namespace {
// Default for a first day not yet stored; it can't be mistaken for a formatted date.
constexpr const char* kNoDate = "NoDate";
}  // namespace

void VQManager::Awake() {
    // A second hub, for instance from a scene loaded again, removes its whole object and returns
    // before the launch is counted twice.
    if (instance) {
        engine()->DestroyImmediate(gameObject());
        return;
    }
    instance = this;
    BaseManager::Awake();
    engine()->DontDestroyOnLoad(gameObject());
    GatherManagers();
    CountLaunch();
    ScheduleLaunchMilestone();
    ScheduleRetention(1);
    SilenceReleaseLogs();
    engine::Log::Info("[GameUtils] VQManager : Initialize !");
}

bool VQManager::LogsResourceLoads() const {
    return vqConfig && HasFlag(vqConfig->activeLogs, VQLogCategories::GUResourceLoad);
}

void VQManager::GatherManagers() {
    const engine::GameObject& root = *gameObject();
    // Visits every slot of the tuple and lets the slot's own type choose the component to look
    // for, so a manager type added to the tuple is found without a change here.
    std::apply(
        [&root](auto&... slots) {
            auto find = [&root]<class M>(engine::Ref<M>& slot) {
                // The settings panel stays hidden until shown.
                slot = root.GetComponentInChildren<M>(std::is_same_v<M, SettingManager>);
            };
            (find(slots), ...);
        },
        _managers);
}

engine::KeyValueStore& VQManager::Store() const {
    return engine()->GetSystem<engine::PersistentStore>().store();
}

void VQManager::CountLaunch() {
    Store().SetInt(PLAYER_LAUNCH_COUNT, GetPlayerLaunchCount() + 1);
}

// Holds for the whole first run, because Awake has already raised the count from 0 to 1.
bool VQManager::IsFirstTimeAppLaunched() {
    return GetPlayerLaunchCount() == 1;
}
int VQManager::GetPlayerLaunchCount() {
    return Store().GetInt(PLAYER_LAUNCH_COUNT, 0);
}

void VQManager::SendOnMmpsInit(std::string eventName) {
    MmpManager* mmp = Find<MmpManager>();
    if (!mmp) return;
    // The event waits for the attribution manager's signal. The handler looks the manager up again
    // instead of keeping the pointer, as it may be gone by then.
    mmp->OnMmpsInit.Subscribe(*this, [this, eventName = std::move(eventName)] {
        if (MmpManager* current = Find<MmpManager>()) current->SendEvent(eventName);
    });
}

void VQManager::ScheduleLaunchMilestone() {
    // The count grows by one per launch, so an exact match happens on one launch only.
    if (GetPlayerLaunchCount() == 20) SendOnMmpsInit("20_game_launch");
}

// Schedules the event only when today is exactly `day` days after the first day. With day 1 and a
// first day of 31 January, only a launch on 1 February counts; the first run stores today, so its
// target is tomorrow and it stops at the comparison.
void VQManager::ScheduleRetention(int day) {
    const std::string dayKey = PLAYER_RETENTION_D + std::to_string(day);
    if (Store().GetInt(dayKey, 0) == 1) return;
    const ShortDate dates = DeviceDates();
    const std::string today = dates.Format(ShortDate::TodayUtc());
    std::string firstDay = Store().GetString(PLAYER_FIRST_DAY, kNoDate);
    if (firstDay == kNoDate) {
        firstDay = today;
        Store().SetString(PLAYER_FIRST_DAY, firstDay);
    }
    // A text written under another culture may not read back; that launch is not the retention day.
    const auto first = dates.Parse(firstDay);
    if (!first) return;
    // Going through sys_days lets the addition carry over the ends of months and years.
    const auto target = std::chrono::year_month_day(std::chrono::sys_days(*first) + std::chrono::days(day));
    if (dates.Format(target) != today) return;
    SendOnMmpsInit("retention_d" + std::to_string(day));
    // Marks the day so that another launch on the same date does not schedule the event again.
    Store().SetInt(dayKey, 1);
}

ShortDate VQManager::DeviceDates() const {
    return ShortDate::ForLanguage(engine()->GetSystem<engine::Platform>().systemLanguage());
}

// Changes the loaded configuration itself, so everything that reads these switches from it
// afterwards sees them off. Other build kinds keep the authored values.
void VQManager::SilenceReleaseLogs() {
    if (engine()->GetSystem<engine::Platform>().buildKind() != engine::BuildKind::Release || !vqConfig)
        return;
    vqConfig->activeLogs = VQLogCategories::None;
    vqConfig->ABDebugLog = false;
}

void VQManager::OnGameStarted(int level) {
    // A second start before a finish is ignored: it is neither reported nor counted.
    if (_hasGameStarted) return;
    _hasGameStarted = true;
    if (AnalyticsManager* analytics = Find<AnalyticsManager>()) analytics->OnGameStarted(level);
    Store().SetInt(PLAYER_GAME_COUNT, Store().GetInt(PLAYER_GAME_COUNT, 0) + 1);
}

void VQManager::OnGameFinished(bool levelComplete, float score) {
    // A finish without a start is ignored, so one game can't raise the level counters twice.
    if (!_hasGameStarted) return;
    _hasGameStarted = false;
    if (AnalyticsManager* analytics = Find<AnalyticsManager>())
        analytics->OnGameFinished(levelComplete, score);
    // Lost levels are counted as played too; the flag tells the data manager whether to count a
    // win.
    if (VQDataManager* data = Find<VQDataManager>()) data->IncrementLevelPlayed(levelComplete);
}

}  // namespace Velquin::GameUtils

namespace Velquin {

// The registry's property for the hub, defined where the hub's type is complete.
GameUtils::VQManager* VQBehaviour::vqManager() const {
    return VQMANAGER.get();
}

}  // namespace Velquin
