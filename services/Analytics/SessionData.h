#pragma once
// One play session as the analytics API receives it: opened at start or resume, posted when the
// application leaves the foreground.
#include <string>
#include <vector>

#include "engine/json/JsonRecord.h"
#include "services/Analytics/AdData.h"
#include "services/Analytics/EventCounts.h"
#include "services/Analytics/GameData.h"
#include "services/Analytics/Nullable.h"
#include "services/Analytics/SharedRecord.h"
#include "services/Analytics/TenjinData.h"

namespace Velquin::GameUtils {

struct SessionData {
    std::string key;
    bool is_first = false;
    bool is_consent_flow_shown = false;
    int consent_flow_status = 0;
    int nb_start = 0;
    int nb_win = 0;
    int nb_lose = 0;
    int playtime = 0;  // milliseconds of game time
    int time_load = 0;
    int time_no_ads = 0;
    int time_ads = 0;
    int fps = 0;
    int fps_no_ads = 0;
    int fps_ads = 0;
    NullableString app_tracking_status;
    NullableString push_notif_status;
    SharedRecord<TenjinData> tenjin;
    std::string bundleID;
    std::string mmp;
    std::string mediation;
    std::string installerName;
    EventCounts events;
    std::vector<GameData> games;
    std::vector<std::string> inApps;  // in-app purchases: none in this game
    std::vector<AdData> ads_interstitial;
    std::vector<AdData> ads_rewarded;
    std::vector<AdData> ads_banner;
};

VQ_JSON_RECORD(SessionData, key, is_first, is_consent_flow_shown, consent_flow_status, nb_start, nb_win,
               nb_lose, playtime, time_load, time_no_ads, time_ads, fps, fps_no_ads, fps_ads,
               app_tracking_status, push_notif_status, tenjin, bundleID, mmp, mediation, installerName,
               events, games, inApps, ads_interstitial, ads_rewarded, ads_banner)

}  // namespace Velquin::GameUtils
