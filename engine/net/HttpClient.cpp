#include "engine/net/HttpClient.h"

#include <curl/curl.h>

#include <cerrno>
#include <cstdint>
#include <string_view>
#include <utility>

#include "engine/log/Log.h"

namespace engine {

namespace {

constexpr const char* kAllowedProtocols = "http,https";

// libcurl's global state is set up once per process, before the first client, and torn down at exit.
void EnsureCurlGlobalInit() {
    struct CurlGlobal {
        CurlGlobal() { curl_global_init(CURL_GLOBAL_DEFAULT); }
        ~CurlGlobal() { curl_global_cleanup(); }
    };
    static CurlGlobal global;
}

// A header with a line break would smuggle further headers or a second request into the stream.
bool IsSafeHeader(const HttpHeader& header) {
    if (header.name.empty()) return false;
    for (const std::string* text : {&header.name, &header.value}) {
        if (text->find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos) return false;
    }
    return header.name.find(':') == std::string::npos;
}

// Generation 0 is the null handle, so it is skipped when the counter wraps.
uint32_t NextGeneration(uint32_t generation) {
    return generation + 1 == 0 ? 1 : generation + 1;
}

bool Connected(CURL* easy) {
    curl_off_t connectTime = 0;
    return curl_easy_getinfo(easy, CURLINFO_CONNECT_TIME_T, &connectTime) == CURLE_OK && connectTime > 0;
}

HttpNetworkSign NetworkSign(CURL* easy, CURLcode code, long status) {
    if (status > 0 || Connected(easy)) return HttpNetworkSign::Reached;
    if (code == CURLE_OPERATION_TIMEDOUT) return HttpNetworkSign::Unreachable;
    if (code != CURLE_COULDNT_CONNECT) return HttpNetworkSign::Unknown;
    long osError = 0;
    curl_easy_getinfo(easy, CURLINFO_OS_ERRNO, &osError);
    switch (osError) {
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
        if (easy) curl_easy_cleanup(easy);
        if (headers) curl_slist_free_all(headers);
    }

    // Returning less than given makes libcurl abort the transfer; that is how an oversize answer of
    // unknown length is stopped.
    static size_t Write(char* data, size_t size, size_t count, void* user) {
        auto* self = static_cast<Transfer*>(user);
        const size_t bytes = size * count;
        if (bytes > self->maxBodyBytes - self->responseBody.size()) {
            self->tooLarge = true;
            return 0;
        }
        self->responseBody.append(data, bytes);
        return bytes;
    }
};

// libcurl and its TLS library are set up on the first request, not with the client: a run that
// sends nothing (a headless tool, a test) never pays for them.
HttpClient::HttpClient(HttpLimits limits) : _limits(limits) {}

HttpClient::~HttpClient() {
    for (Slot& slot : _slots) StopTransfer(slot);
    if (_multi) curl_multi_cleanup(_multi);
}

HttpRequestHandle HttpClient::Get(std::string url, std::vector<HttpHeader> headers, Callback onDone) {
    return Send(HttpRequest{HttpMethod::Get, std::move(url), std::move(headers), {}}, std::move(onDone));
}

HttpRequestHandle HttpClient::Post(std::string url, std::string body, std::vector<HttpHeader> headers,
                                   Callback onDone) {
    return Send(HttpRequest{HttpMethod::Post, std::move(url), std::move(headers), std::move(body)},
                std::move(onDone));
}

HttpRequestHandle HttpClient::Send(HttpRequest request, Callback onDone) {
    const HttpRequestHandle handle = AllocateSlot();
    Slot& slot = _slots[handle.index];
    slot.callback = std::move(onDone);
    std::string error;
    if (!StartTransfer(slot, handle.index, request, error)) {
        Fail(slot, std::move(error));
        _failedAtStart.push_back(handle);
    }
    return handle;
}

bool HttpClient::StartTransfer(Slot& slot, uint32_t index, HttpRequest& request, std::string& error) {
    if (!_multi && !_multiTried) {
        _multiTried = true;
        EnsureCurlGlobalInit();
        _multi = curl_multi_init();
        if (!_multi) Log::Error("HttpClient: could not create the transfer set");
    }
    if (!_multi) {
        error = "HTTP client unavailable";
        return false;
    }
    auto transfer = std::make_unique<Transfer>();
    transfer->easy = curl_easy_init();
    if (!transfer->easy) {
        error = "could not create a transfer";
        return false;
    }
    for (const HttpHeader& header : request.headers) {
        if (!IsSafeHeader(header)) {
            error = "invalid header";
            return false;
        }
        const std::string line = header.name + ": " + header.value;
        curl_slist* grown = curl_slist_append(transfer->headers, line.c_str());
        if (!grown) {
            error = "could not set the headers";
            return false;
        }
        transfer->headers = grown;
    }
    transfer->maxBodyBytes = _limits.maxBodyBytes;
    transfer->requestBody = std::move(request.body);

    CURL* easy = transfer->easy;
    bool ok = curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str()) == CURLE_OK;
    ok = ok && curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, kAllowedProtocols) == CURLE_OK;
    ok = ok && curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, kAllowedProtocols) == CURLE_OK;
    curl_easy_setopt(easy, CURLOPT_PRIVATE, reinterpret_cast<void*>(static_cast<uintptr_t>(index)));
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, _limits.maxRedirects);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, _limits.connectTimeoutMs);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, _limits.lowSpeedBytesPerSecond);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, _limits.lowSpeedSeconds);
    // Refuses a declared oversize answer before its body; the write callback catches the rest.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(_limits.maxBodyBytes));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::Write);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorText);
    if (transfer->headers) curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);
    if (request.method == HttpMethod::Head) curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
    if (request.method == HttpMethod::Post) {
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(transfer->requestBody.size()));
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, transfer->requestBody.data());
    }
    if (!ok) {
        error = "unsupported request";
        return false;
    }
    if (curl_multi_add_handle(_multi, easy) != CURLM_OK) {
        error = "could not start the transfer";
        return false;
    }
    slot.transfer = std::move(transfer);
    return true;
}

void HttpClient::Poll() {
    if (_polling || !_multi) return;
    _polling = true;
    int running = 0;
    curl_multi_perform(_multi, &running);
    std::vector<HttpRequestHandle> finished;
    finished.swap(_failedAtStart);
    CollectFinished(finished);
    // Callbacks run after libcurl is done with its list, so they may send, cancel or release freely.
    for (HttpRequestHandle handle : finished) Deliver(handle);
    _polling = false;
}

void HttpClient::CollectFinished(std::vector<HttpRequestHandle>& finished) {
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(_multi, &left)) {
        if (message->msg != CURLMSG_DONE) continue;
        void* index = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &index);
        const auto slotIndex = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(index));
        const int code = message->data.result;
        Finish(slotIndex, code);
        finished.push_back(HttpRequestHandle{slotIndex, _slots[slotIndex].generation});
    }
}

void HttpClient::Finish(uint32_t index, int curlCode) {
    Slot& slot = _slots[index];
    Transfer& transfer = *slot.transfer;
    HttpResult& result = slot.result;
    curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &result.status);
    result.done = true;
    result.body = std::move(transfer.responseBody);
    const auto code = static_cast<CURLcode>(curlCode);
    result.network = NetworkSign(transfer.easy, code, result.status);
    if (transfer.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        result.error = "answer larger than " + std::to_string(transfer.maxBodyBytes) + " bytes";
        result.body.clear();
    } else if (code != CURLE_OK) {
        // A transfer cut short leaves a partial body that must not pass for an answer.
        result.error = transfer.errorText[0] ? transfer.errorText : curl_easy_strerror(code);
        result.body.clear();
    } else if (result.status < 200 || result.status > 299) {
        result.error = "HTTP status " + std::to_string(result.status);
    } else {
        result.success = true;
    }
    StopTransfer(slot);
    if (_finishObserver) _finishObserver(result);
}

void HttpClient::Deliver(HttpRequestHandle handle) {
    Slot* slot = Find(handle);
    if (!slot) return;
    if (slot->detached) {
        FreeSlot(handle.index);
        return;
    }
    if (!slot->callback) return;
    Callback callback = std::move(slot->callback);
    HttpResult result = std::move(slot->result);
    FreeSlot(handle.index);
    callback(handle, result);
}

void HttpClient::Fail(Slot& slot, std::string error) {
    slot.result.done = true;
    slot.result.success = false;
    slot.result.error = std::move(error);
}

HttpRequestHandle HttpClient::AllocateSlot() {
    uint32_t index = 0;
    if (_freeSlots.empty()) {
        index = static_cast<uint32_t>(_slots.size());
        _slots.emplace_back();
    } else {
        index = _freeSlots.back();
        _freeSlots.pop_back();
    }
    _slots[index].inUse = true;
    return HttpRequestHandle{index, _slots[index].generation};
}

void HttpClient::FreeSlot(uint32_t index) {
    Slot& slot = _slots[index];
    StopTransfer(slot);
    const uint32_t next = NextGeneration(slot.generation);
    slot = Slot{};
    slot.generation = next;
    _freeSlots.push_back(index);
}

void HttpClient::StopTransfer(Slot& slot) {
    if (!slot.transfer) return;
    curl_multi_remove_handle(_multi, slot.transfer->easy);
    slot.transfer.reset();
}

HttpClient::Slot* HttpClient::Find(HttpRequestHandle handle) {
    if (handle.IsNull() || handle.index >= _slots.size()) return nullptr;
    Slot& slot = _slots[handle.index];
    return slot.inUse && slot.generation == handle.generation ? &slot : nullptr;
}

const HttpClient::Slot* HttpClient::Find(HttpRequestHandle handle) const {
    return const_cast<HttpClient*>(this)->Find(handle);
}

bool HttpClient::IsValid(HttpRequestHandle handle) const {
    return Find(handle) != nullptr;
}

bool HttpClient::IsDone(HttpRequestHandle handle) const {
    const Slot* slot = Find(handle);
    return slot && slot->result.done;
}

const HttpResult* HttpClient::Result(HttpRequestHandle handle) const {
    const Slot* slot = Find(handle);
    return slot ? &slot->result : nullptr;
}

std::optional<HttpResult> HttpClient::Take(HttpRequestHandle handle) {
    Slot* slot = Find(handle);
    if (!slot || !slot->result.done) return std::nullopt;
    HttpResult result = std::move(slot->result);
    FreeSlot(handle.index);
    return result;
}

bool HttpClient::Release(HttpRequestHandle handle) {
    Slot* slot = Find(handle);
    if (!slot) return false;
    if (slot->result.done) {
        FreeSlot(handle.index);
        return true;
    }
    // The transfer runs on under a new generation, so the caller's handle reads as invalid right away.
    slot->detached = true;
    slot->callback = nullptr;
    slot->generation = NextGeneration(slot->generation);
    return true;
}

bool HttpClient::Cancel(HttpRequestHandle handle) {
    if (!Find(handle)) return false;
    FreeSlot(handle.index);
    return true;
}

size_t HttpClient::RunningCount() const {
    size_t count = 0;
    for (const Slot& slot : _slots) count += slot.transfer ? 1 : 0;
    return count;
}

}  // namespace engine
