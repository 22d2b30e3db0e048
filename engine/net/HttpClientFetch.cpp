// The page's transport of the HTTP client: the browser's fetch through emscripten_fetch. The browser
// answers on its own event loop, between frames; the callbacks only mark the transfer, and Poll()
// delivers it on the main loop as the desktop's does. The browser follows redirects itself (its own
// limit) and checks certificates; the answer is held to the size limit, and the connect and
// low-speed limits become one overall time limit, the only one fetch has.
#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#include <emscripten/fetch.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>

#include "engine/net/HttpAddress.h"
#include "engine/net/HttpClient.h"
#include "engine/net/detail/HttpHeaderCheck.h"

namespace engine {

namespace {

bool BrowserOffline() {
    return EM_ASM_INT({ return typeof navigator != "undefined" && !navigator.onLine ? 1 : 0; }) != 0;
}

const char* MethodName(HttpMethod method) {
    switch (method) {
        case HttpMethod::Post:
            return "POST";
        case HttpMethod::Head:
            return "HEAD";
        case HttpMethod::Get:
            break;
    }
    return "GET";
}

}  // namespace

struct HttpClient::Transfer {
    emscripten_fetch_t* fetch = nullptr;
    std::vector<std::string> headerText;  // name, value, name, value...
    std::vector<const char*> headerList;  // the same, null-ended, as fetch reads them
    std::string requestBody;
    std::string responseBody;
    size_t maxBodyBytes = 0;
    bool finished = false;
    bool tooLarge = false;
    bool closing = false;
    long status = 0;
    std::string error;

    Transfer() = default;
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;
    ~Transfer() { Close(); }

    void Close() {
        if (!fetch) return;
        // Closing a transfer in flight calls its error handler at once; it must find nothing to do.
        closing = true;
        emscripten_fetch_t* f = fetch;
        fetch = nullptr;
        emscripten_fetch_close(f);
    }

    static Transfer* Of(emscripten_fetch_t* fetch) {
        auto* self = static_cast<Transfer*>(fetch->userData);
        return self && !self->closing ? self : nullptr;
    }

    static void OnSuccess(emscripten_fetch_t* fetch) {
        Transfer* self = Of(fetch);
        if (!self || self->finished) return;
        self->status = fetch->status;
        if (fetch->numBytes > self->maxBodyBytes) {
            self->tooLarge = true;
        } else {
            self->responseBody.assign(fetch->data, static_cast<size_t>(fetch->numBytes));
        }
        self->finished = true;
        self->Close();
    }

    static void OnError(emscripten_fetch_t* fetch) {
        Transfer* self = Of(fetch);
        if (!self || self->finished) return;
        self->status = fetch->status;
        if (self->status >= 100) {
            // An HTTP error status keeps its body, as on the desktop.
            if (fetch->numBytes <= self->maxBodyBytes)
                self->responseBody.assign(fetch->data, static_cast<size_t>(fetch->numBytes));
            else
                self->tooLarge = true;
        } else {
            self->status = 0;
            self->error = fetch->statusText[0] ? fetch->statusText : "no answer";
        }
        self->finished = true;
        self->Close();
    }

    // A declared or growing answer past the limit is stopped as soon as it shows.
    static void OnProgress(emscripten_fetch_t* fetch) {
        Transfer* self = Of(fetch);
        if (!self || self->finished) return;
        if (fetch->totalBytes > self->maxBodyBytes ||
            fetch->dataOffset + fetch->numBytes > self->maxBodyBytes) {
            self->tooLarge = true;
            self->status = fetch->status;
            self->finished = true;
        }
    }
};

void HttpClient::TransferDeleter::operator()(Transfer* transfer) const {
    delete transfer;
}

HttpClient::~HttpClient() {
    for (Slot& slot : _slots) StopTransfer(slot);
}

bool HttpClient::StartTransfer(Slot& slot, uint32_t /*index*/, HttpRequest& request, std::string& error) {
    if (!HttpAddress::Parse(request.url)) {
        error = "unsupported request";
        return false;
    }
    std::unique_ptr<Transfer, TransferDeleter> transfer(new Transfer);
    for (const HttpHeader& header : request.headers) {
        if (!detail::IsSafeHeader(header)) {
            error = "invalid header";
            return false;
        }
        transfer->headerText.push_back(header.name);
        transfer->headerText.push_back(header.value);
    }
    for (const std::string& text : transfer->headerText) transfer->headerList.push_back(text.c_str());
    transfer->headerList.push_back(nullptr);
    transfer->maxBodyBytes = _limits.maxBodyBytes;
    transfer->requestBody = std::move(request.body);

    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strncpy(attr.requestMethod, MethodName(request.method), sizeof attr.requestMethod - 1);
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.requestHeaders = transfer->headerList.size() > 1 ? transfer->headerList.data() : nullptr;
    if (request.method == HttpMethod::Post) {
        attr.requestData = transfer->requestBody.data();
        attr.requestDataSize = transfer->requestBody.size();
    }
    const long limitMs = _limits.connectTimeoutMs + _limits.lowSpeedSeconds * 1000;
    attr.timeoutMSecs = static_cast<unsigned long>(std::max(0L, limitMs));
    attr.userData = transfer.get();
    attr.onsuccess = &Transfer::OnSuccess;
    attr.onerror = &Transfer::OnError;
    attr.onprogress = &Transfer::OnProgress;
    transfer->fetch = emscripten_fetch(&attr, request.url.c_str());
    if (!transfer->fetch) {
        error = "could not start the transfer";
        return false;
    }
    slot.transfer = std::move(transfer);
    return true;
}

void HttpClient::PollTransport() {
    if (_polling) return;
    _polling = true;
    std::vector<HttpRequestHandle> finished;
    finished.swap(_failedAtStart);
    for (uint32_t index = 0; index < _slots.size(); ++index) {
        Slot& slot = _slots[index];
        if (!slot.inUse || !slot.transfer || !slot.transfer->finished) continue;
        Transfer& transfer = *slot.transfer;
        HttpResult& result = slot.result;
        result.done = true;
        result.status = transfer.status;
        if (result.status > 0)
            result.network = HttpNetworkSign::Reached;
        else if (BrowserOffline())
            result.network = HttpNetworkSign::Unreachable;
        if (transfer.tooLarge) {
            result.error = "answer larger than " + std::to_string(transfer.maxBodyBytes) + " bytes";
        } else if (result.status == 0) {
            result.error = transfer.error;
        } else if (result.status < 200 || result.status > 299) {
            result.body = std::move(transfer.responseBody);
            result.error = "HTTP status " + std::to_string(result.status);
        } else {
            result.body = std::move(transfer.responseBody);
            result.success = true;
        }
        StopTransfer(slot);
        TransferFinished(result);
        finished.push_back(HttpRequestHandle{index, slot.generation});
    }
    // Callbacks run after the walk over the slots, so they may send, cancel or release freely.
    for (HttpRequestHandle handle : finished) Deliver(handle);
    _polling = false;
}

void HttpClient::StopTransfer(Slot& slot) {
    slot.transfer.reset();
}

}  // namespace engine
#endif
