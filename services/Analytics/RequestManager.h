#pragma once
// The games API client of the service layer: builds the API's addresses with the standard query,
// sends GET and POST requests and hands each finished answer to its callback, at most one per frame.
// Also fetches the advertising identifier at start-up into the settings store.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/net/HttpClient.h"
#include "services/Analytics/RequestSettings.h"
#include "services/Analytics/RequestSources.h"
#include "services/Hub/BaseManager.h"

namespace engine {
class Platform;
class ResourceStore;
}  // namespace engine

namespace Velquin::GameUtils {

class VQConfig;
class VQDataManager;

class RequestManager : public BaseManager {
public:
    // The answer's text, or nothing when the request failed (network error or HTTP error status).
    using OnComplete = std::function<void(const std::optional<std::string>& answer)>;

    // Base addresses of the API, read from the settings asset (see RequestSettings).
    static std::string URL_PROD;
    static std::string URL_DEV;
    static constexpr int VERSION = 6;
    static bool DEV_MODE;
    // Type name shown in the request error log line.
    static constexpr std::string_view kRequestTypeName = "HttpRequest";
    // Longest wait at quit for posts still on their way (the last session post). Nothing else is
    // waited for: the answer of a GET would be thrown away.
    static constexpr double kQuitFlushSeconds = 2.0;

    static void UseSettings(const RequestSettings& settings);
    // Reads the settings asset through the resource store (overlays win); false, with the addresses
    // left as they were, when it is missing or broken.
    static bool LoadSettings(const engine::ResourceStore& store);

    RequestManager();
    // A clone gets a client of its own and no requests in flight.
    RequestManager(const RequestManager& other);
    ~RequestManager() override;

    // The base (URL_DEV when DEV_MODE is set and prod is false, else URL_PROD), VERSION, "/", path.
    static std::string GetUrlEmptyStatic(std::string_view path, bool prod = false);
    std::string GetUrlEmpty(std::string_view path) const { return GetUrlEmptyStatic(path, false); }
    // GetUrlEmpty(path), "?", the standard query (values percent-encoded), then gets unchanged.
    std::string GetUrl(std::string_view path, std::string_view gets = "") const;
    std::string StandardQuery() const;

    void SendGet(const std::string& uri, OnComplete action = {});
    void SendPost(const std::string& uri, const std::string& data, OnComplete action = {});

    // Each reads its source when one is set, else the hub, its configuration, its managers or the
    // platform.
    std::string GetGameKey() const;
    std::string GetGameVersion() const;
    std::string GetGameAbTesting() const;
    int GetDevicePlatform() const { return 2; }
    std::string GetDeviceKey() const;
    std::string GetDeviceAdvertisingId() const;

    // Replaces the hub and platform as the source of what is set (tests, or a hub without them).
    void SetSources(RequestSources sources) { _sources = std::move(sources); }
    engine::HttpClient& client() { return *_client; }
    // Requests with a callback that has not been delivered yet.
    size_t PendingCount() const { return _requests.size(); }
    // Posts whose transfer has not ended yet (with or without a callback).
    size_t OpenPostCount() const;

protected:
    // Creation step: reads the API's addresses from the content.
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    struct PendingRequest {
        engine::HttpRequestHandle handle;
        std::string uri;
        OnComplete action;
        bool isPost = false;
    };

    void Track(engine::HttpRequestHandle handle, const std::string& uri, OnComplete action, bool isPost);
    void DeliverOne();
    // Frees the posts nobody waits for once their transfer has ended.
    void ReleaseEndedPosts();
    bool IsRunning(engine::HttpRequestHandle handle) const;
    void FlushBeforeQuit();
    void RequestLog(std::string_view message, bool isError = false) const;
    bool RequestLogsOn() const;
    void StoreAdvertisingId(const std::string& advertisingId);
    engine::Platform& Platform() const;

    std::unique_ptr<engine::HttpClient> _client;
    std::vector<PendingRequest> _requests;
    // Posts without a callback, kept (not released) until they end so the quit can wait for them.
    std::vector<engine::HttpRequestHandle> _unclaimedPosts;
    RequestSources _sources;
};

}  // namespace Velquin::GameUtils
