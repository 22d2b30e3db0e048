/*
 * Sends the games API's GET and POST requests through an HTTP client owned by each manager, and
 * returns answers on the frame update instead of at the call. A request goes from SendGet or
 * SendPost to Track, which files its handle by whether a callback waits and whether it is a post.
 * Update then polls the client, frees ended posts and delivers one finished answer. Awake must
 * load the base addresses before addresses are built, since these are static and shared by all
 * instances. At quit, OnDestroy holds the component back briefly so that open posts can leave.
 */
#include "services/Analytics/RequestManager.h"

#include <chrono>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "engine/log/Log.h"
#include "engine/net/Reachability.h"
#include "engine/net/UrlEncode.h"
#include "engine/platform/Platform.h"
#include "engine/resources/Registration.h"
#include "engine/resources/ResourceStore.h"
#include "services/ABTesting/ABTestingManager.h"
#include "services/Data/VQDataManager.h"
#include "services/Hub/VQConfig.h"
#include "services/Hub/VQManager.h"

namespace Velquin::GameUtils {

VQ_REGISTER_COMPONENT(RequestManager)

std::string RequestManager::URL_PROD;
std::string RequestManager::URL_DEV;
bool RequestManager::DEV_MODE = false;

namespace {
constexpr std::string_view kLogPrefix = "[GameUtils - Request]";
}  // namespace

void RequestManager::UseSettings(const RequestSettings& settings) {
    URL_PROD = settings.URL_PROD;
    URL_DEV = settings.URL_DEV;
}

// Leaves both addresses untouched on every false return, since UseSettings runs only after a full
// parse. A store with neither content root nor overlays returns without logging, while a missing
// asset is logged as an error.
bool RequestManager::LoadSettings(const engine::ResourceStore& store) {
    // A scene built in code with no content at all (a test scene) keeps the addresses it was given.
    if (store.contentRoot().empty() && store.overlays().empty()) return false;
    const std::optional<std::string> text = store.ReadText(RequestSettings::kAssetPath);
    if (!text) {
        engine::Log::Error("[GameUtils - Request] " + std::string(RequestSettings::kAssetPath) +
                           " was not found in the content");
        return false;
    }
    const std::optional<RequestSettings> settings = RequestSettings::Parse(*text);
    if (!settings) return false;
    UseSettings(*settings);
    return true;
}

RequestManager::RequestManager() : _client(std::make_unique<engine::HttpClient>()) {}

// The limits and sources carry over, but the handles in the two request lists belong to the other
// client, so they are not copied. Pacing and the finish observer are not copied here either; Awake
// sets them on the new client.
RequestManager::RequestManager(const RequestManager& other)
    : BaseManager(other),
      _client(std::make_unique<engine::HttpClient>(other._client->Limits())),
      _sources(other._sources) {}

RequestManager::~RequestManager() = default;

std::string RequestManager::GetUrlEmptyStatic(std::string_view path, bool prod) {
    // The version is appended with no separator, so the base has to end just before the number: a
    // base ending in "/v" with path "session" gives "/v6/session". DEV_MODE has no effect when
    // prod is true.
    const std::string& base = DEV_MODE && !prod ? URL_DEV : URL_PROD;
    return base + std::to_string(VERSION) + "/" + std::string(path);
}

std::string RequestManager::StandardQuery() const {
    std::string query;
    // Puts '&' before every pair, the first included, so GetUrl yields "?&game_key=..." and extra
    // text in gets needs its own leading '&'. Only values are encoded; keys are written as given.
    const auto add = [&query](std::string_view key, std::string_view value) {
        query += '&';
        query += key;
        query += '=';
        query += engine::UrlEncode(value);
    };
    add("game_key", GetGameKey());
    add("game_version", GetGameVersion());
    add("game_ab_testing", GetGameAbTesting());
    add("device_platform", std::to_string(GetDevicePlatform()));
    add("device_key", GetDeviceKey());
    add("device_advertising_id", GetDeviceAdvertisingId());
    return query;
}

std::string RequestManager::GetUrl(std::string_view path, std::string_view gets) const {
    return GetUrlEmpty(path) + "?" + StandardQuery() + std::string(gets);
}

void RequestManager::SendGet(const std::string& uri, OnComplete action) {
    Track(_client->Get(uri), uri, std::move(action), false);
    RequestLog("[GET] " + uri);
}

void RequestManager::SendPost(const std::string& uri, const std::string& data, OnComplete action) {
    Track(_client->Post(uri, data, {{"Content-Type", "application/json"}}), uri, std::move(action), true);
    RequestLog("[POST] " + uri + " = " + data);
}

// Ownership of the handle is settled here: with a callback it stays in _requests until DeliverOne
// takes the result, and a post without one stays in _unclaimedPosts until its transfer ends.
void RequestManager::Track(engine::HttpRequestHandle handle, const std::string& uri, OnComplete action,
                           bool isPost) {
    if (action) {
        _requests.push_back({handle, uri, std::move(action), isPost});
        return;
    }
    if (isPost) {
        _unclaimedPosts.push_back(handle);
        return;
    }
    // Nobody waits for the answer: the transfer runs on and is dropped when it ends.
    _client->Release(handle);
}

// A handle the client no longer knows counts as ended, so a lost transfer can't hold up the quit
// or stay in _unclaimedPosts.
bool RequestManager::IsRunning(engine::HttpRequestHandle handle) const {
    return _client->IsValid(handle) && !_client->IsDone(handle);
}

// Looks in both lists because a post sits in just one of them. With two unclaimed posts, one of
// them ended, plus a running post and a running GET that have callbacks, the result is 1 + 1 = 2.
size_t RequestManager::OpenPostCount() const {
    size_t open = 0;
    for (const engine::HttpRequestHandle& handle : _unclaimedPosts) open += IsRunning(handle) ? 1 : 0;
    for (const PendingRequest& request : _requests)
        open += request.isPost && IsRunning(request.handle) ? 1 : 0;
    return open;
}

void RequestManager::ReleaseEndedPosts() {
    std::erase_if(_unclaimedPosts, [this](const engine::HttpRequestHandle& handle) {
        if (IsRunning(handle)) return false;
        _client->Release(handle);
        return true;
    });
}

engine::Platform& RequestManager::Platform() const {
    return engine()->GetSystem<engine::Platform>();
}

std::string RequestManager::GetGameKey() const {
    if (_sources.gameKey) return _sources.gameKey();
    const VQConfig* config = Config();
    return config ? config->gameVqId : "";
}

std::string RequestManager::GetGameVersion() const {
    if (_sources.gameVersion) return _sources.gameVersion();
    return Platform().application().version;
}

std::string RequestManager::GetGameAbTesting() const {
    if (_sources.abSample) return _sources.abSample();
    ABTestingManager* ab = Manager<ABTestingManager>();
    return ab ? ab->GetPlayerSample() : "";
}

std::string RequestManager::GetDeviceKey() const {
    if (_sources.deviceKey) return _sources.deviceKey();
    return Platform().deviceUniqueIdentifier();
}

// Reads the stored identifier, not the platform, so requests built before the answer to Start
// arrives carry whatever was stored earlier.
std::string RequestManager::GetDeviceAdvertisingId() const {
    if (_sources.advertisingId) return _sources.advertisingId();
    VQDataManager* data = Manager<VQDataManager>();
    return data ? data->GetAdvertisingId() : "";
}

void RequestManager::StoreAdvertisingId(const std::string& advertisingId) {
    if (_sources.storeAdvertisingId) {
        _sources.storeAdvertisingId(advertisingId);
        return;
    }
    if (VQDataManager* data = Manager<VQDataManager>()) data->SetAdvertisingId(advertisingId);
}

bool RequestManager::RequestLogsOn() const {
    if (_sources.requestLogs) return _sources.requestLogs();
    const VQConfig* config = Config();
    return config && HasFlag(config->activeLogs, VQLogCategories::GURequests);
}

void RequestManager::Awake() {
    BaseManager::Awake();
    LoadSettings(engine()->GetSystem<engine::ResourceStore>());
    // The games host is the one whose reachability the no-connection card follows; every request's
    // outcome tells it something, the probe fills in while nothing is sent.
    Platform().reachability().SetProbeTarget(GetUrlEmpty(""));
    _client->SetPacing(Platform().httpPacing());
    _client->SetFinishObserver(
        [this](const engine::HttpResult& result) { Platform().reachability().Report(result); });
}

void RequestManager::Start() {
    engine::Ref<RequestManager> self(this);
    const RequestSources::AdvertisingIdAnswer answer = [self](const std::string& advertisingId, bool,
                                                              const std::string&) {
        // The answer can come long after Start, so self is tested before use. An empty identifier
        // is dropped, which keeps the stored one from being overwritten.
        if (self && !advertisingId.empty()) self->StoreAdvertisingId(advertisingId);
    };
    if (_sources.requestAdvertisingId) {
        _sources.requestAdvertisingId(answer);
        return;
    }
    Platform().advertisingIdentifier().Request(answer);
}

void RequestManager::Update() {
    // Polling comes first so that transfers ending in this poll can be freed or delivered in the
    // same frame.
    _client->Poll();
    ReleaseEndedPosts();
    DeliverOne();
}

// Delivers the earliest-sent request among those that are done, so a slow one doesn't block later
// ones.
void RequestManager::DeliverOne() {
    for (size_t i = 0; i < _requests.size(); ++i) {
        if (!_client->IsDone(_requests[i].handle)) continue;
        PendingRequest request = std::move(_requests[i]);
        // The entry leaves the list before its callback runs, because the callback may send a new
        // request and so grow or reallocate _requests.
        _requests.erase(_requests.begin() + static_cast<std::ptrdiff_t>(i));
        std::optional<engine::HttpResult> result = _client->Take(request.handle);
        if (!result || !result->success) {
            const std::string error = result ? result->error : "request lost";
            RequestLog("[" + std::string(kRequestTypeName) + "][ERROR] " + request.uri + " " + error, true);
            request.action(std::nullopt);
            return;
        }
        request.action(result->body);
        return;
    }
}

void RequestManager::OnDestroy() {
    // Only a quit waits; when the component is destroyed for another reason, open transfers are
    // not waited for.
    if (isQuitting) FlushBeforeQuit();
    BaseManager::OnDestroy();
}

void RequestManager::FlushBeforeQuit() {
    // The session is posted from the quit step; give it a bounded moment to leave before the client
    // and its transfers go away with this component. Other transfers are simply dropped.
    _client->Poll();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(kQuitFlushSeconds);
    // Ends as soon as no post is running, or after kQuitFlushSeconds. Callbacks are not run here,
    // even for posts that finish during the wait.
    while (OpenPostCount() > 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        _client->Poll();
    }
}

void RequestManager::RequestLog(std::string_view message, bool isError) const {
    if (!RequestLogsOn()) return;
    const std::string line = std::string(kLogPrefix) + std::string(message);
    if (isError) {
        engine::Log::Warning(line);
        return;
    }
    engine::Log::Info(line);
}

}  // namespace Velquin::GameUtils
