#pragma once
// What the request manager reads from the hub, its configuration, the settings store and the
// platform. Each is a callback so the manager can be wired by the hub or by a test; an empty one
// reads as "" (or false, or no identifier service).
#include <functional>
#include <string>

namespace Velquin::GameUtils {

struct RequestSources {
    // The platform's answer: identifier ("" when unavailable), tracking permission, error text.
    using AdvertisingIdAnswer =
        std::function<void(const std::string& advertisingId, bool trackingEnabled, const std::string& error)>;

    std::function<std::string()> gameKey;        // vqConfig.gameVqId
    std::function<std::string()> gameVersion;    // the application's version text
    std::function<std::string()> abSample;       // the player's A/B sample, "" when none
    std::function<std::string()> deviceKey;      // vqConfig.deviceKey: the device's unique identifier
    std::function<std::string()> advertisingId;  // the settings store's advertising identifier
    std::function<void(const std::string&)> storeAdvertisingId;  // the settings store's SetAdvertisingId
    std::function<bool()> requestLogs;                           // vqConfig.activeLogs holds GURequests
    // Asks the platform for the advertising identifier; the answer comes later on the main thread.
    std::function<void(AdvertisingIdAnswer)> requestAdvertisingId;
};

}  // namespace Velquin::GameUtils
