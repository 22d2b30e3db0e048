#pragma once
// What the game asks of the second attribution SDK. The run's one instance is made by CreateInstance
// with the API key; every other call needs it and is dropped without it. The deferred deep link
// answer comes back on the main thread, at most once per request.
#include <functional>
#include <map>
#include <string>

#include "sdk/common/Sdk.h"

namespace sdk {

class TenjinSdk : public Sdk {
public:
    using DeeplinkData = std::map<std::string, std::string>;
    using DeeplinkCallback = std::function<void(const DeeplinkData&)>;

    // Makes the instance on the first call; later calls keep the first instance and key.
    virtual void CreateInstance(const std::string& apiKey) = 0;
    virtual bool HasInstance() const = 0;
    virtual void SetCustomerUserId(const std::string& userId) = 0;
    // Starts or resumes session reporting.
    virtual void Connect() = 0;
    virtual void GetDeferredDeeplink(DeeplinkCallback callback) = 0;
    // From now on the SDK reports the ad-mediation SDK's paid impressions itself.
    virtual void SubscribeAdImpressions() = 0;
    virtual void SendEvent(const std::string& eventName) = 0;
    virtual void OptIn() = 0;
    virtual void OptOut() = 0;
};

}  // namespace sdk
