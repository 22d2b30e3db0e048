/*
 * Records calls in counters, fields and lists. CreateInstance has to come first, since the other
 * calls pass through Require, which counts a call made without an instance and refuses it. Deep
 * link answers wait in _calls until Update runs them, while paid impressions arrive through the ad
 * SDK's own events.
 */
#include "sdk/attribution/LocalTenjinSdk.h"

#include "engine/log/Log.h"

namespace sdk {

void LocalTenjinSdk::CreateInstance(const std::string& apiKey) {
    ++_createCalls;
    if (_hasInstance) return;
    if (apiKey.empty()) {
        engine::Log::Error("[LocalTenjin] no instance without an API key");
        return;
    }
    _apiKey = apiKey;
    _hasInstance = true;
}

bool LocalTenjinSdk::Require() {
    if (_hasInstance) return true;
    ++_dropped;
    return false;
}

void LocalTenjinSdk::SetCustomerUserId(const std::string& userId) {
    if (Require()) _customerUserId = userId;
}

void LocalTenjinSdk::Connect() {
    if (Require()) ++_connectCalls;
}

void LocalTenjinSdk::GetDeferredDeeplink(DeeplinkCallback callback) {
    if (!Require() || !callback) return;
    ++_deeplinkRequests;
    // The request is already counted here; with no answer configured, the callback is simply never
    // called.
    if (!_settings.deeplinkAnswer) return;
    // The answer is copied into the closure now, so a later SetSettings cannot change a reply
    // already waiting.
    _calls.Post(_settings.deeplinkDelay,
                [callback = std::move(callback), answer = *_settings.deeplinkAnswer] { callback(answer); });
}

void LocalTenjinSdk::SubscribeAdImpressions() {
    if (!Require() || _subscribed) return;
    _subscribed = true;
    AdMediation* ads = _ads ? _ads() : nullptr;
    if (!ads) return;
    auto record = [this](const std::string&, const AdInfo& info) { _impressions.push_back(info); };
    _impressionConnections.emplace_back(ads->interstitial.onRevenuePaid.Subscribe(record));
    _impressionConnections.emplace_back(ads->rewarded.onRevenuePaid.Subscribe(record));
    _impressionConnections.emplace_back(ads->banner.onRevenuePaid.Subscribe(record));
}

void LocalTenjinSdk::SendEvent(const std::string& eventName) {
    if (Require()) _events.push_back(eventName);
}

void LocalTenjinSdk::OptIn() {
    if (Require()) _optedIn = true;
}

void LocalTenjinSdk::OptOut() {
    if (Require()) _optedIn = false;
}

}  // namespace sdk
