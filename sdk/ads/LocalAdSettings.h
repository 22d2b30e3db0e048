#pragma once
// How the simulated ad network behaves: start-up answer, load and display timings, failure rates
// (drawn from a seeded generator, so a run repeats), and the records it makes up for its ads.
#include <cstdint>
#include <string>
#include <vector>

#include "sdk/ads/AdRecords.h"

namespace sdk {

struct RevenueRange {
    double min = 0.0;
    double max = 0.0;
};

struct LocalAdSettings {
    uint64_t seed = 1;

    // Start-up: real seconds until the initialised callback, and the record it carries.
    double initDelay = 0.5;
    ConsentDialogState consentDialogState = ConsentDialogState::DoesNotApply;
    std::string countryCode = "US";

    // Loads answer after loadDelay real seconds; a share of them (0..1) fail with no fill.
    double loadDelay = 1.0;
    double loadFailureRate = 0.0;
    // Share of show requests of a ready ad that fail to display.
    double displayFailureRate = 0.0;

    // Real seconds a full-screen ad stays on screen before it closes by itself.
    double interstitialRunTime = 5.0;
    double rewardedRunTime = 15.0;
    // Share of full-screen ads the simulated player clicks, halfway through.
    double clickRate = 0.0;
    AdReward reward{"reward", 1};

    // Real seconds between refreshes of a shown banner (and between retries of a failed one).
    double bannerRefreshInterval = 30.0;

    std::vector<std::string> networkNames{"Local Network A", "Local Network B", "Local Network C"};
    RevenueRange interstitialRevenue{0.002, 0.02};
    RevenueRange rewardedRevenue{0.005, 0.04};
    RevenueRange bannerRevenue{0.0001, 0.001};
};

}  // namespace sdk
