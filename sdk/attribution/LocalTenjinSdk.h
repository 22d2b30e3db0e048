#pragma once
// The second attribution SDK, recorded: start-up calls, events, consent, and the ad impressions it
// forwards once subscribed to the ad-mediation SDK. The deferred deep link answer is a setting,
// delivered after a delay of real time from Update.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "sdk/ads/AdMediation.h"
#include "sdk/attribution/TenjinSdk.h"
#include "sdk/common/DelayedCalls.h"

namespace sdk {

struct LocalTenjinSettings {
    // The answer to a deferred deep link request; none means the SDK never answers.
    std::optional<TenjinSdk::DeeplinkData> deeplinkAnswer =
        TenjinSdk::DeeplinkData{{"clicked_tenjin_link", "false"}, {"is_first_session", "true"}};
    double deeplinkDelay = 0.5;
};

class LocalTenjinSdk : public TenjinSdk {
public:
    explicit LocalTenjinSdk(LocalTenjinSettings settings = {}) : _settings(std::move(settings)) {}

    void SetSettings(LocalTenjinSettings settings) { _settings = std::move(settings); }
    // The ad SDK whose impressions SubscribeAdImpressions follows: the one installed beside it when
    // the subscription is made.
    void FollowAdMediation(std::function<AdMediation*()> ads) { _ads = std::move(ads); }
    void Update(double realDelta) override { _calls.Advance(realDelta); }

    void CreateInstance(const std::string& apiKey) override;
    bool HasInstance() const override { return _hasInstance; }
    void SetCustomerUserId(const std::string& userId) override;
    void Connect() override;
    void GetDeferredDeeplink(DeeplinkCallback callback) override;
    void SubscribeAdImpressions() override;
    void SendEvent(const std::string& eventName) override;
    void OptIn() override;
    void OptOut() override;

    int createInstanceCalls() const { return _createCalls; }
    const std::string& apiKey() const { return _apiKey; }
    const std::string& customerUserId() const { return _customerUserId; }
    int connectCalls() const { return _connectCalls; }
    int deeplinkRequests() const { return _deeplinkRequests; }
    const std::vector<std::string>& sentEvents() const { return _events; }
    // Calls made without an instance, which the SDK drops.
    int droppedCalls() const { return _dropped; }
    // True after OptIn, false after OptOut, none before either.
    std::optional<bool> optedIn() const { return _optedIn; }
    bool subscribedToAdImpressions() const { return _subscribed; }
    const std::vector<AdInfo>& forwardedImpressions() const { return _impressions; }

private:
    bool Require();

    LocalTenjinSettings _settings;
    std::function<AdMediation*()> _ads;
    DelayedCalls _calls;
    bool _hasInstance = false;
    int _createCalls = 0;
    std::string _apiKey;
    std::string _customerUserId;
    int _connectCalls = 0;
    int _deeplinkRequests = 0;
    std::vector<std::string> _events;
    int _dropped = 0;
    std::optional<bool> _optedIn;
    bool _subscribed = false;
    std::vector<AdInfo> _impressions;
    std::vector<engine::ScopedConnection> _impressionConnections;
};

}  // namespace sdk
