#pragma once
// HTTP client on libcurl's multi interface (the browser's fetch on the page), driven from the main
// thread: Poll() once per frame advances every transfer without waiting and runs completion callbacks
// there. Only http and https, certificates verified, redirects limited, answers capped in size (see
// HttpLimits).
#include <cstdint>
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

// When answers reach the caller. By default (frames 0) on the first Poll after the transfer ends,
// which follows the network and the machine's speed. With frames N, each answer on the Nth Poll after
// its Send, however early its transfer ended, in the order the requests were sent; that Poll waits
// for a transfer still on its way, at most maxWaitSeconds, after which the request fails. A run
// stepped by fixed frames (headless) then meets every answer at the same frame whatever the load.
// The page's fetch cannot be waited for: it keeps the default.
struct HttpPacing {
    int frames = 0;
    double maxWaitSeconds = 30.0;
};

// Stands in for the network in tests, for every client of the process while it is set: it takes each
// request and answers it when it likes, on the main thread from Poll.
class HttpTestTransport {
public:
    virtual ~HttpTestTransport() = default;
    // A request sent; `id` names it in Answer.
    virtual void Start(uint64_t id, const HttpRequest& request) = 0;
    // Its answer once there (done is set by the client), nothing while it is on its way.
    virtual std::optional<HttpResult> Answer(uint64_t id) = 0;
};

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

    // Advances all transfers without blocking and delivers finished ones (paced: the ones due now,
    // waiting for those still running). Ignored when called from a callback.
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

    // Tests: requests sent from now on go to this transport instead of the network (null: the
    // network again).
    static void SetTestTransport(std::shared_ptr<HttpTestTransport> transport);

    // The reachability check reads the network sign of every request through this.
    // Paced, it sees each result when it is delivered.
    void SetFinishObserver(FinishObserver observer);

    // Applies to requests sent afterwards.
    void SetPacing(HttpPacing pacing);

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
        // Paced: the Poll the answer is due at, the request's place in the sending order, and an
        // answer that came before it was due, kept out of sight until then.
        uint64_t dueAt = 0;
        uint64_t order = 0;
        bool started = false;  // reached the transport, so its end is observed
        bool held = false;
        bool releasing = false;
        HttpResult early;
        // The test transport's request, 0 for none.
        uint64_t testId = 0;
        std::shared_ptr<HttpTestTransport> test;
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
    // The transport's part of Poll: advances the transfers and hands the finished ones to Deliver.
    void PollTransport();
    bool Paced() const { return _pacing.frames > 0; }
    // What the transport calls as a transfer ends: the observer sees it now, unless paced (then it
    // sees it when it is delivered).
    void TransferFinished(const HttpResult& result) {
        if (!Paced() && _observer) _observer(result);
    }
    void WaitForDue();
    void ReleaseDue();
    void PollTestTransport();
    bool Running(const Slot& slot) const {
        return slot.transfer || (slot.test && !slot.result.done && !slot.held);
    }
    static void Fail(Slot& slot, std::string error);

    HttpLimits _limits;
    CURLM* _multi = nullptr;
    bool _multiTried = false;
    std::vector<Slot> _slots;
    std::vector<uint32_t> _freeSlots;
    std::vector<HttpRequestHandle> _failedAtStart;
    bool _polling = false;
    FinishObserver _observer;
    HttpPacing _pacing;
    uint64_t _polls = 0;
    uint64_t _sent = 0;
};

}  // namespace engine
