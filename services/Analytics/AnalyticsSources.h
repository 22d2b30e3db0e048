#pragma once
// What the analytics manager reads from the hub, the ads, push and attribution managers, the
// configuration and the platform. Each is a callback so the hub or a test can wire it; an empty one
// reads as false, 0, "" or no record.
#include <functional>
#include <memory>
#include <string>

#include "services/Analytics/TenjinData.h"

namespace Velquin::GameUtils {

// The device as the operating system describes it.
struct DeviceDetails {
    std::string model;
    std::string osVersion;
    int memoryMb = 0;
    int processorCount = 0;
    int processorFrequencyMhz = 0;
    std::string processorType;
};

struct AnalyticsSources {
    std::function<bool()> isFirstTimeAppLaunched;    // the hub's IsFirstTimeAppLaunched()
    std::function<bool()> fullScreenAdVisible;       // ads manager: rewardedVisible || interstitialVisible
    std::function<bool()> isConsentFlowShown;        // ads manager isConsentFlowShown
    std::function<int()> consentFlowStatus;          // ads manager consentFlowStatus
    std::function<std::string()> appTrackingStatus;  // ads manager GetAppTrackingStatus()
    std::function<std::string()> pushNotifStatus;    // push manager GetStatus()
    std::function<std::shared_ptr<TenjinData>()> tenjin;  // the attribution manager's live record
    std::function<bool()> mmpAdjust;                      // vqConfig.MmpAdjust
    std::function<bool()> mmpTenjin;                      // vqConfig.MmpTenjin
    std::function<DeviceDetails()> device;                // the platform's device information
    std::function<std::string()> bundleId;                // the application's identifier
    std::function<std::string()> installerName;           // the store or package that installed it
};

}  // namespace Velquin::GameUtils
