#pragma once
// Starts the second attribution SDK (device identifier, session reporting, deferred deep link, ad
// impressions), forwards attribution events and consent to it, and keeps the attribution record that
// every analytics session shows.
#include <memory>
#include <string>

#include "sdk/attribution/TenjinSdk.h"
#include "services/Analytics/TenjinData.h"
#include "services/Mmp/MmpBaseManager.h"

namespace Velquin::GameUtils {

class TenjinManager : public MmpBaseManager {
public:
    // Shared with every analytics session; filled once, when the deep-link answer arrives.
    std::shared_ptr<TenjinData> tenjinData = std::make_shared<TenjinData>();

    // The SDK's key: a setting of the configuration asset.
    std::string API_KEY() const;

    // Starts the SDK once; later calls do nothing.
    void Init() override;
    // Dropped until the SDK has started.
    void SendEvent(const std::string& eventName) override;
    void SetConsent(bool consent) override;
    void DeferredDeeplinkCallback(const sdk::TenjinSdk::DeeplinkData& data);

protected:
    void OnApplicationPause(bool paused) override;
    // Deliberately not the base step.
    void OnDestroy() override {}

private:
    std::string DeviceKey() const;

    // The SDK once it has an instance; empty before.
    sdk::TenjinSdk* _tenjin = nullptr;
};

}  // namespace Velquin::GameUtils
