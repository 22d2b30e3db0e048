// The desktop's transport of the HTTP client: libcurl's multi interface.
#ifndef __EMSCRIPTEN__
// The calls go through the loaded library, not the header's checking macros.
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>
#include <dlfcn.h>

#include <cerrno>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "engine/log/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/net/detail/HttpHeaderCheck.h"

namespace engine {

namespace {

constexpr const char* kAllowedProtocols = "http,https";

// libcurl's functions, from the library loaded on the first request: a run that sends nothing (the
// headless game, whose games host is under .invalid) does not load it and the score of libraries it
// needs for TLS, compression and name look-ups, which is a sixth of such a start.
struct CurlLibrary {
    decltype(&curl_global_init) global_init = nullptr;
    decltype(&curl_global_cleanup) global_cleanup = nullptr;
    decltype(&curl_easy_init) easy_init = nullptr;
    decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&curl_easy_setopt) easy_setopt = nullptr;
    decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&curl_easy_strerror) easy_strerror = nullptr;
    decltype(&curl_slist_append) slist_append = nullptr;
    decltype(&curl_slist_free_all) slist_free_all = nullptr;
    decltype(&curl_multi_init) multi_init = nullptr;
    decltype(&curl_multi_cleanup) multi_cleanup = nullptr;
    decltype(&curl_multi_add_handle) multi_add_handle = nullptr;
    decltype(&curl_multi_remove_handle) multi_remove_handle = nullptr;
    decltype(&curl_multi_perform) multi_perform = nullptr;
    decltype(&curl_multi_info_read) multi_info_read = nullptr;
};

// The pointers are null until LoadCurl has filled them in.
CurlLibrary gCurl;

// Only called once the library is loaded (a transfer or a transfer set exists).
const CurlLibrary& Curl() {
    return gCurl;
}

// Function is deduced from the field passed in, so the cast takes the type curl.h declares for it.
// A missing symbol gives false, which ends the && chain in LoadCurl.
template <typename Function>
bool Bind(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

// Loads libcurl and sets up its global state, once per process (torn down at exit); false, logged,
// when the library cannot be had.
bool LoadCurl() {
    struct Loaded {
        bool ready = false;
        Loaded() {
            // RTLD_NOW resolves the library's function references here, so a broken installation
            // fails at this point and not in the middle of a transfer. The handle is not kept or
            // closed: the library stays loaded, and the bound pointers stay valid, until the
            // process ends.
            void* library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
            if (!library) {
                const char* why = dlerror();
                Log::Error(std::string("HttpClient: libcurl cannot be loaded (") + (why ? why : "not found") +
                           ")");
                return;
            }
            CurlLibrary& c = gCurl;
            ready = Bind(library, "curl_global_init", c.global_init) &&
                    Bind(library, "curl_global_cleanup", c.global_cleanup) &&
                    Bind(library, "curl_easy_init", c.easy_init) &&
                    Bind(library, "curl_easy_cleanup", c.easy_cleanup) &&
                    Bind(library, "curl_easy_setopt", c.easy_setopt) &&
                    Bind(library, "curl_easy_getinfo", c.easy_getinfo) &&
                    Bind(library, "curl_easy_strerror", c.easy_strerror) &&
                    Bind(library, "curl_slist_append", c.slist_append) &&
                    Bind(library, "curl_slist_free_all", c.slist_free_all) &&
                    Bind(library, "curl_multi_init", c.multi_init) &&
                    Bind(library, "curl_multi_cleanup", c.multi_cleanup) &&
                    Bind(library, "curl_multi_add_handle", c.multi_add_handle) &&
                    Bind(library, "curl_multi_remove_handle", c.multi_remove_handle) &&
                    Bind(library, "curl_multi_perform", c.multi_perform) &&
                    Bind(library, "curl_multi_info_read", c.multi_info_read);
            if (!ready) {
                Log::Error("HttpClient: the libcurl found lacks functions it needs");
                return;
            }
            // From here on ready also means that the global set-up succeeded, so the destructor
            // undoes it only if it took place.
            ready = c.global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
            if (!ready) Log::Error("HttpClient: libcurl could not be set up");
        }
        ~Loaded() {
            if (ready) gCurl.global_cleanup();
        }
    };
    // The constructor runs on the first call only. A failure is remembered as well: later calls
    // return false without another attempt or another log line.
    static Loaded loaded;
    return loaded.ready;
}

// libcurl leaves the connect time at 0 when no connection was completed.
bool Connected(CURL* easy) {
    curl_off_t connectTime = 0;
    return Curl().easy_getinfo(easy, CURLINFO_CONNECT_TIME_T, &connectTime) == CURLE_OK && connectTime > 0;
}

// Judges the network, not the request, and the order of the tests matters. A status or a completed
// connection proves the network works, so a server that connects and then stalls until the timeout
// still counts as Reached; only a timeout without a connection is Unreachable.
HttpNetworkSign NetworkSign(CURL* easy, CURLcode code, long status) {
    if (status > 0 || Connected(easy)) return HttpNetworkSign::Reached;
    if (code == CURLE_OPERATION_TIMEDOUT) return HttpNetworkSign::Unreachable;
    if (code != CURLE_COULDNT_CONNECT) return HttpNetworkSign::Unknown;
    long osError = 0;
    Curl().easy_getinfo(easy, CURLINFO_OS_ERRNO, &osError);
    switch (osError) {
        // A refusal is an answer from the other side, so the network carried the packets there and
        // back.
        case ECONNREFUSED:
            return HttpNetworkSign::Reached;
        case ENETUNREACH:
        case EHOSTUNREACH:
        case ENETDOWN:
        case EHOSTDOWN:
        case ETIMEDOUT:
            return HttpNetworkSign::Unreachable;
        default:
            return HttpNetworkSign::Unknown;
    }
}

}  // namespace

// Owns what libcurl holds raw pointers to while a transfer runs: the request body, the error
// buffer, the header list and the object itself, as the write callback's user data. It therefore
// lives on the heap and cannot be copied, and its address holds when _slots grows and the slots
// move.
struct HttpClient::Transfer {
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string requestBody;
    std::string responseBody;
    size_t maxBodyBytes = 0;
    bool tooLarge = false;
    char errorText[CURL_ERROR_SIZE] = {};

    Transfer() = default;
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;
    ~Transfer() {
        // The easy handle goes first because it still refers to the header list.
        if (easy) Curl().easy_cleanup(easy);
        if (headers) Curl().slist_free_all(headers);
    }

    // Returning less than given makes libcurl abort the transfer; that is how an oversize answer of
    // unknown length is stopped.
    static size_t Write(char* data, size_t size, size_t count, void* user) {
        auto* self = static_cast<Transfer*>(user);
        const size_t bytes = size * count;
        // Compares with the room left, which cannot go below zero because the body never grows
        // past the limit; adding the sizes instead could wrap. With a limit of 1000 and 900 bytes
        // held, a chunk of 100 is taken and one of 101 stops the transfer.
        if (bytes > self->maxBodyBytes - self->responseBody.size()) {
            self->tooLarge = true;
            return 0;
        }
        self->responseBody.append(data, bytes);
        return bytes;
    }
};

void HttpClient::TransferDeleter::operator()(Transfer* transfer) const {
    delete transfer;
}

// Each transfer must leave the set before the set is cleaned up. Requests still running end here
// without their callbacks.
HttpClient::~HttpClient() {
    for (Slot& slot : _slots) StopTransfer(slot);
    if (_multi) Curl().multi_cleanup(_multi);
}

// Builds the transfer in a local owner and hands it to the slot only once libcurl has accepted it.
// Each early return thus frees what was built and leaves the slot without a transfer; Send turns
// the error text into a failed result that a later Poll delivers.
bool HttpClient::StartTransfer(Slot& slot, uint32_t index, HttpRequest& request, std::string& error) {
    // Tried once per client: after a failure, each later request ends with the error below instead
    // of repeating the set-up.
    if (!_multi && !_multiTried) {
        _multiTried = true;
        if (LoadCurl()) {
            _multi = Curl().multi_init();
            if (!_multi) Log::Error("HttpClient: could not create the transfer set");
        }
    }
    if (!_multi) {
        error = "HTTP client unavailable";
        return false;
    }
    std::unique_ptr<Transfer, TransferDeleter> transfer(new Transfer);
    transfer->easy = Curl().easy_init();
    if (!transfer->easy) {
        error = "could not create a transfer";
        return false;
    }
    for (const HttpHeader& header : request.headers) {
        if (!detail::IsSafeHeader(header)) {
            error = "invalid header";
            return false;
        }
        const std::string line = header.name + ": " + header.value;
        // The append returns the list's head, or null with the old list intact. Keeping the result
        // apart until it is checked lets the Transfer still free the old list.
        curl_slist* grown = Curl().slist_append(transfer->headers, line.c_str());
        if (!grown) {
            error = "could not set the headers";
            return false;
        }
        transfer->headers = grown;
    }
    transfer->maxBodyBytes = _limits.maxBodyBytes;
    // libcurl does not copy the data given as CURLOPT_POSTFIELDS, so the body has to live in the
    // Transfer, and be moved there before its address is handed over below. The URL string is
    // copied and may go away with the request.
    transfer->requestBody = std::move(request.body);

    CURL* easy = transfer->easy;
    bool ok = Curl().easy_setopt(easy, CURLOPT_URL, request.url.c_str()) == CURLE_OK;
    // Checked, unlike the options further down: a libcurl that does not know these options refuses
    // them, and the request then fails instead of running without the protocol limit.
    ok = ok && Curl().easy_setopt(easy, CURLOPT_PROTOCOLS_STR, kAllowedProtocols) == CURLE_OK;
    ok = ok && Curl().easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, kAllowedProtocols) == CURLE_OK;
    // The slot's index, not its address, since _slots may reallocate while the transfer runs.
    // CollectFinished reads it back.
    Curl().easy_setopt(easy, CURLOPT_PRIVATE, reinterpret_cast<void*>(static_cast<uintptr_t>(index)));
    // Keeps libcurl from using signals for its timeouts, which would affect the whole process.
    Curl().easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    Curl().easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    Curl().easy_setopt(easy, CURLOPT_MAXREDIRS, _limits.maxRedirects);
    Curl().easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    Curl().easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    Curl().easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, _limits.connectTimeoutMs);
    // Together with the next option this ends a transfer that stays below the given speed for that
    // many seconds. No limit on the total time is set, so a large but steady download may take as
    // long as it needs.
    Curl().easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, _limits.lowSpeedBytesPerSecond);
    Curl().easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, _limits.lowSpeedSeconds);
    // Refuses a declared oversize answer before its body; the write callback catches the rest.
    Curl().easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(_limits.maxBodyBytes));
    Curl().easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::Write);
    Curl().easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    Curl().easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorText);
    if (transfer->headers) Curl().easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);
    if (request.method == HttpMethod::Head) Curl().easy_setopt(easy, CURLOPT_NOBODY, 1L);
    if (request.method == HttpMethod::Post) {
        Curl().easy_setopt(easy, CURLOPT_POST, 1L);
        // With the size given, a body containing zero bytes is sent whole; otherwise libcurl would
        // measure it with strlen.
        Curl().easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                           static_cast<curl_off_t>(transfer->requestBody.size()));
        Curl().easy_setopt(easy, CURLOPT_POSTFIELDS, transfer->requestBody.data());
    }
    if (!ok) {
        error = "unsupported request";
        return false;
    }
    if (Curl().multi_add_handle(_multi, easy) != CURLM_OK) {
        error = "could not start the transfer";
        return false;
    }
    slot.transfer = std::move(transfer);
    return true;
}

void HttpClient::PollTransport() {
    // Requests that failed before reaching libcurl are delivered even when it was never set up.
    if (_polling || (!_multi && _failedAtStart.empty())) return;
    // Makes a Poll called from a callback return at once, so the delivery loop below is not
    // entered a second time.
    _polling = true;
    int running = 0;
    if (_multi) Curl().multi_perform(_multi, &running);
    std::vector<HttpRequestHandle> finished;
    // The swap empties the member before any callback runs, so a request that a callback sends and
    // that fails at the start waits for the next poll.
    finished.swap(_failedAtStart);
    if (_multi) CollectFinished(finished);
    // Callbacks run after libcurl is done with its list, so they may send, cancel or release freely.
    for (HttpRequestHandle handle : finished) Deliver(handle);
    _polling = false;
}

void HttpClient::CollectFinished(std::vector<HttpRequestHandle>& finished) {
    int left = 0;
    while (CURLMsg* message = Curl().multi_info_read(_multi, &left)) {
        if (message->msg != CURLMSG_DONE) continue;
        void* index = nullptr;
        Curl().easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &index);
        const auto slotIndex = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(index));
        // Copied out now because Finish removes the easy handle from the set, after which the
        // message is no longer valid.
        const int code = message->data.result;
        Finish(slotIndex, code);
        // Uses the slot's present generation, so a request released while running, whose
        // generation has moved on, is still found by Deliver and freed. If an earlier callback
        // cancels this one, the generation no longer matches and Deliver skips it.
        finished.push_back(HttpRequestHandle{slotIndex, _slots[slotIndex].generation});
    }
}

// Turns libcurl's outcome into the slot's result. Everything needed from the easy handle and the
// Transfer is read before StopTransfer destroys them.
void HttpClient::Finish(uint32_t index, int curlCode) {
    Slot& slot = _slots[index];
    Transfer& transfer = *slot.transfer;
    HttpResult& result = slot.result;
    Curl().easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &result.status);
    result.done = true;
    result.body = std::move(transfer.responseBody);
    const auto code = static_cast<CURLcode>(curlCode);
    result.network = NetworkSign(transfer.easy, code, result.status);
    // Tested first because a transfer stopped by Write ends with libcurl's general write error,
    // which would hide the real reason.
    if (transfer.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        result.error = "answer larger than " + std::to_string(transfer.maxBodyBytes) + " bytes";
        result.body.clear();
    } else if (code != CURLE_OK) {
        // A transfer cut short leaves a partial body that must not pass for an answer.
        result.error = transfer.errorText[0] ? transfer.errorText : Curl().easy_strerror(code);
        result.body.clear();
    } else if (result.status < 200 || result.status > 299) {
        // The body is kept here, so the caller can still read what came with a 404, for example.
        result.error = "HTTP status " + std::to_string(result.status);
    } else {
        result.success = true;
    }
    StopTransfer(slot);
    TransferFinished(result);
}

// Does nothing for a slot without a transfer, so FreeSlot may call it for any slot. The handle
// must leave the set before reset() destroys it.
void HttpClient::StopTransfer(Slot& slot) {
    if (!slot.transfer) return;
    Curl().multi_remove_handle(_multi, slot.transfer->easy);
    slot.transfer.reset();
}

}  // namespace engine
#endif
