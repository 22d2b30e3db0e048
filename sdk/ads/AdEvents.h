#pragma once
// The callbacks of one ad format. Each is raised once per event, on the main thread, with the ad unit
// identifier first.
#include <string>

#include "engine/core/Event.h"
#include "sdk/ads/AdRecords.h"

namespace sdk {

struct FullscreenAdEvents {
    engine::Event<const std::string&, const AdInfo&> onLoaded;
    engine::Event<const std::string&, const AdError&> onLoadFailed;
    engine::Event<const std::string&, const AdError&, const AdInfo&> onDisplayFailed;
    engine::Event<const std::string&, const AdInfo&> onDisplayed;
    engine::Event<const std::string&, const AdInfo&> onHidden;
    engine::Event<const std::string&, const AdInfo&> onClicked;
    engine::Event<const std::string&, const AdInfo&> onRevenuePaid;
};

struct RewardedAdEvents : FullscreenAdEvents {
    // Raised before onHidden when the ad ran to its end.
    engine::Event<const std::string&, const AdReward&, const AdInfo&> onReceivedReward;
};

struct BannerAdEvents {
    // Raised by the first load and by every refresh.
    engine::Event<const std::string&, const AdInfo&> onLoaded;
    engine::Event<const std::string&, const AdError&> onLoadFailed;
    engine::Event<const std::string&, const AdInfo&> onClicked;
    engine::Event<const std::string&, const AdInfo&> onRevenuePaid;
};

}  // namespace sdk
