#pragma once
// HTTP client on libcurl's multi interface (the browser's fetch on the page), driven from the main
// thread: Poll() once per frame advances every transfer without waiting and runs completion callbacks
// there. Only http and https, certificates verified, redirects limited, answers capped in size (see
// HttpLimits).
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/net/HttpLimits.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpRequestHandle.h"
#include "engine/net/HttpResult.h"

typedef void CURLM;  // as libcurl declares it, so this header need not include curl

namespace engine {

class HttpClient {
public:
    // Runs from Poll() on the main thread. The request's slot is already released when it runs, so the
    // handle reads as invalid inside; the result is handed over here instead.
    using Callback = std::function<void(HttpRequestHandle, HttpResult&)>;
    // Sees the result of every transfer that ends, released ones included, as it ends.
    using FinishObserver = std::function<void(const HttpResult&)>;

    explicit HttpClient(HttpLimits limits = {});
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Starts a request. Without a callback the result waits in the handle until Take() or Release().
    // A request that cannot even start still gets a handle; its failure is reported by the next Poll().
    HttpRequestHandle Send(HttpRequest request, Callback onDone = {});
    HttpRequestHandle Get(std::string url, std::vector<HttpHeader> headers = {}, Callback onDone = {});
    HttpRequestHandle Post(std::string url, std::string body, std::vector<HttpHeader> headers = {},
                           Callback onDone = {});

    // Advances all transfers without blocking and delivers finished ones. Ignored when called from a
    // callback.
    void Poll();

    bool IsValid(HttpRequestHandle handle) const;
    bool IsDone(HttpRequestHandle handle) const;
    // The request's result (done is false while it runs), or nullptr for an invalid handle.
    const HttpResult* Result(HttpRequestHandle handle) const;
    // Moves a finished result out and releases the request; nothing while it runs or when invalid.
    std::optional<HttpResult> Take(HttpRequestHandle handle);
    // The caller no longer wants the result: a finished request is freed now, a running one runs on and is
    // dropped when it ends, without its callback.
    bool Release(HttpRequestHandle handle);
    // Stops the transfer and frees the request; its callback never runs.
    bool Cancel(HttpRequestHandle handle);

    size_t RunningCount() const;

    // The reachability check reads the network sign of every request through this.
    void SetFinishObserver(FinishObserver observer) { _finishObserver = std::move(observer); }

    // Applies to requests started afterwards.
    void SetLimits(const HttpLimits& limits) { _limits = limits; }
    const HttpLimits& Limits() const { return _limits; }

private:
    // The transport's own record of a transfer (libcurl's on the desktop, fetch's on the page); each
    // transport defines it and its deleter.
    struct Transfer;
    struct TransferDeleter {
        void operator()(Transfer* transfer) const;
    };
    struct Slot {
        uint32_t generation = 1;
        bool inUse = false;
        bool detached = false;
        HttpResult result;
        Callback callback;
        std::unique_ptr<Transfer, TransferDeleter> transfer;
    };

    HttpRequestHandle AllocateSlot();
    Slot* Find(HttpRequestHandle handle);
    const Slot* Find(HttpRequestHandle handle) const;
    void FreeSlot(uint32_t index);
    bool StartTransfer(Slot& slot, uint32_t index, HttpRequest& request, std::string& error);
    void StopTransfer(Slot& slot);
    void CollectFinished(std::vector<HttpRequestHandle>& finished);
    void Finish(uint32_t index, int curlCode);
    void Deliver(HttpRequestHandle handle);
    static void Fail(Slot& slot, std::string error);

    HttpLimits _limits;
    CURLM* _multi = nullptr;
    bool _multiTried = false;
    std::vector<Slot> _slots;
    std::vector<uint32_t> _freeSlots;
    std::vector<HttpRequestHandle> _failedAtStart;
    bool _polling = false;
    FinishObserver _finishObserver;
};

}  // namespace engine
