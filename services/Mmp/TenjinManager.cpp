/*
 * Starts the SDK and from then on uses the kept pointer as the sign that it runs: events and
 * consent pass only while it is set. A start can come from a direct Init or from the app resuming,
 * and the same pointer stops the second from repeating the first. The deep-link answer arrives
 * later through a callback and fills the record shared with analytics.
 */
#include "services/Mmp/TenjinManager.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "engine/log/Log.h"
#include "engine/platform/Platform.h"
#include "engine/resources/Registration.h"
#include "sdk/SdkHost.h"
#include "services/Analytics/RequestManager.h"
#include "services/Hub/VQConfig.h"
#include "services/Hub/VQManager.h"

namespace Velquin::GameUtils {

VQ_REGISTER_COMPONENT(TenjinManager)

namespace {
bool IsTrueText(std::string text) {
    // The parameter is unsigned because std::tolower is undefined for negative char values. "True"
    // and "TRUE" pass, while "1" does not.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text == "true";
}
}  // namespace

std::string TenjinManager::API_KEY() const {
    return Config() ? Config()->TenjinApiKey : "";
}

std::string TenjinManager::DeviceKey() const {
    // The analytics key comes first, so attribution and analytics name the device alike; the
    // platform's identifier is the fallback.
    if (RequestManager* requests = Manager<RequestManager>()) return requests->GetDeviceKey();
    return engine()->GetSystem<engine::Platform>().deviceUniqueIdentifier();
}

void TenjinManager::Init() {
    if (_tenjin) return;
    sdk::TenjinSdk* tenjin = engine()->GetSystem<sdk::SdkHost>().tenjin();
    if (!tenjin) {
        engine::Log::Warning("[Tenjin] no attribution SDK installed");
        return;
    }
    tenjin->CreateInstance(API_KEY());
    // Without a key the SDK makes no instance (and says so); every later call would be dropped.
    if (!tenjin->HasInstance()) return;
    // Set only once an instance exists, so a failed start leaves it null and a later Init tries
    // again.
    _tenjin = tenjin;
    // Given before Connect, so the id is already in place when the connection is made.
    _tenjin->SetCustomerUserId(DeviceKey());
    _tenjin->Connect();
    // The answer may come after this manager is gone.
    engine::Ref<TenjinManager> self(this);
    _tenjin->GetDeferredDeeplink([self](const sdk::TenjinSdk::DeeplinkData& data) {
        if (self) self->DeferredDeeplinkCallback(data);
    });
    _tenjin->SubscribeAdImpressions();
}

void TenjinManager::SendEvent(const std::string& eventName) {
    if (_tenjin) _tenjin->SendEvent(eventName);
}

void TenjinManager::SetConsent(bool consent) {
    // Consent given before the start is dropped, not queued, so it has to be passed after Init.
    if (!_tenjin) return;
    if (consent)
        _tenjin->OptIn();
    else
        _tenjin->OptOut();
}

void TenjinManager::OnApplicationPause(bool paused) {
    // The engine announces pauses to inactive components too; an inactive manager is not started yet.
    if (paused || !isActiveAndEnabled()) return;
    // Once the SDK runs this returns at once; a resume matters only while no start has succeeded.
    Init();
}

void TenjinManager::DeferredDeeplinkCallback(const sdk::TenjinSdk::DeeplinkData& data) {
    TenjinData& record = *tenjinData;
    // Set even when the answer holds no known key, so it marks that an answer came, not that it
    // had content.
    record.is_init = true;
    // Pairs each key with the member it fills. A key absent from the answer leaves its member
    // untouched, and a new text field needs only a new row.
    const std::pair<const char*, NullableString TenjinData::*> texts[] = {
        {"advertising_id", &TenjinData::advertising_id},
        {"ad_network", &TenjinData::ad_network},
        {"campaign_id", &TenjinData::campaign_id},
        {"campaign_name", &TenjinData::campaign_name},
        {"site_id", &TenjinData::site_id},
        {"referrer", &TenjinData::referrer},
        {"deferred_deeplink_url", &TenjinData::deferred_deeplink_url},
    };
    for (const auto& [key, member] : texts)
        if (const auto it = data.find(key); it != data.end()) record.*member = it->second;
    const std::pair<const char*, bool TenjinData::*> flags[] = {
        {"clicked_tenjin_link", &TenjinData::clicked_tenjin_link},
        {"is_first_session", &TenjinData::is_first_session},
    };
    for (const auto& [key, member] : flags)
        if (const auto it = data.find(key); it != data.end()) record.*member = IsTrueText(it->second);
}

}  // namespace Velquin::GameUtils
