#pragma once
// The cross-promotion box's client of the games API: asks for an ad and reports its display and
// clicks, through the request manager.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Ref.h"
#include "services/CrossPromo/AdJson.h"
#include "services/Hub/BaseManager.h"

namespace Velquin::GameUtils {

class RequestManager;

class UtilsAds : public BaseManager {
public:
    // The ad that arrived, or nothing when the request failed or the answer held no usable ad.
    using OnComplete = std::function<void(const std::optional<AdJson>& ad)>;

    // The request manager's GetUrl of "ads/" + action, followed by the current ad's identifiers
    // (percent-encoded) while the box has one.
    std::string GetUrl(std::string_view action) const;
    // Asks for an ad; does nothing (no callback ever) while no game key is configured.
    void RequestAd(OnComplete action);
    void DisplayAd();
    void ClickAd();

    // Reads an answer of the API; an ad needs a video to play, so one without is no ad.
    static std::optional<AdJson> ParseAnswer(std::string_view body);

    // Replaces the hub's request manager.
    void SetRequestManager(RequestManager* requestManager);

private:
    std::string AdQuery() const;
    RequestManager* Requests() const;

    engine::Ref<RequestManager> _requestManager;
};

}  // namespace Velquin::GameUtils
