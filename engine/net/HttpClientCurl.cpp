// The desktop's transport of the HTTP client: libcurl's multi interface.
#ifndef __EMSCRIPTEN__
#include <curl/curl.h>

#include <cerrno>
#include <cstdint>
#include <string_view>
#include <utility>

#include "engine/log/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/net/detail/HttpHeaderCheck.h"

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

void HttpClient::TransferDeleter::operator()(Transfer* transfer) const {
    delete transfer;
}

HttpClient::~HttpClient() {
    for (Slot& slot : _slots) StopTransfer(slot);
    if (_multi) curl_multi_cleanup(_multi);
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
    std::unique_ptr<Transfer, TransferDeleter> transfer(new Transfer);
    transfer->easy = curl_easy_init();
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
    // Requests that failed before reaching libcurl are delivered even when it was never set up.
    if (_polling || (!_multi && _failedAtStart.empty())) return;
    _polling = true;
    int running = 0;
    if (_multi) curl_multi_perform(_multi, &running);
    std::vector<HttpRequestHandle> finished;
    finished.swap(_failedAtStart);
    if (_multi) CollectFinished(finished);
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

void HttpClient::StopTransfer(Slot& slot) {
    if (!slot.transfer) return;
    curl_multi_remove_handle(_multi, slot.transfer->easy);
    slot.transfer.reset();
}

}  // namespace engine
#endif
