/*
 * Turns the box's actions into GET requests whose address names the action and the ad the box
 * holds at that moment. Only the ad request reads its answer; display and click are sent without a
 * callback. They must therefore be reported while the ad concerned is still the box's current one.
 */
#include "services/CrossPromo/UtilsAds.h"

#include "engine/log/Log.h"
#include "engine/net/UrlEncode.h"
#include "engine/resources/Registration.h"
#include "services/Analytics/RequestManager.h"
#include "services/CrossPromo/Ads.h"
#include "services/CrossPromo/ObjectJson.h"
#include "services/Hub/VQManager.h"

namespace Velquin::GameUtils {

VQ_REGISTER_COMPONENT(UtilsAds)

void UtilsAds::SetRequestManager(RequestManager* requestManager) {
    _requestManager = requestManager;
}

// A manager set by hand wins over the hub's; callers skip their request when neither exists.
RequestManager* UtilsAds::Requests() const {
    RequestManager* requests = _requestManager.get();
    if (!requests) requests = Manager<RequestManager>();
    if (!requests) engine::Log::Error("[GameUtils] UtilsAds : no request manager under the hub");
    return requests;
}

std::string UtilsAds::AdQuery() const {
    const Ads* box = crossPromo();
    if (!box || !box->ad()) return "";
    const AdJson& ad = *box->ad();
    // Key "k1", game 3, device 7 and video 9 give
    // "&ads_game_key=k1&ads_game_id=3&ads_device_id=7&ads_video_id=9".
    return "&ads_game_key=" + engine::UrlEncode(ad.game_key) + "&ads_game_id=" + std::to_string(ad.game_id) +
           "&ads_device_id=" + std::to_string(ad.device_id) + "&ads_video_id=" + std::to_string(ad.video_id);
}

std::string UtilsAds::GetUrl(std::string_view action) const {
    RequestManager* requests = Requests();
    if (!requests) return "";
    return requests->GetUrl("ads/" + std::string(action), AdQuery());
}

std::optional<AdJson> UtilsAds::ParseAnswer(std::string_view body) {
    ObjectJson<AdJson> answer;
    if (!engine::FromUntrustedJson(body, answer) || !answer.data || answer.data->video.empty())
        return std::nullopt;
    return *answer.data;
}

void UtilsAds::RequestAd(OnComplete action) {
    RequestManager* requests = Requests();
    if (!requests || requests->GetGameKey().empty()) return;
    requests->SendGet(GetUrl("request"),
                      [action = std::move(action)](const std::optional<std::string>& answer) {
                          if (!action) return;
                          // A failed request and an unusable answer both arrive as an empty
                          // optional, which the box treats as the signal to retry.
                          action(answer ? ParseAnswer(*answer) : std::nullopt);
                      });
}

void UtilsAds::DisplayAd() {
    if (RequestManager* requests = Requests()) requests->SendGet(GetUrl("display"));
}

void UtilsAds::ClickAd() {
    if (RequestManager* requests = Requests()) requests->SendGet(GetUrl("click"));
}

}  // namespace Velquin::GameUtils
