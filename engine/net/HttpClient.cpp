#include "engine/net/HttpClient.h"

#include <cstdint>
#include <optional>
#include <utility>

#include "engine/net/HttpAddress.h"

// The request slots and their handles, whatever carries the transfers: libcurl on the desktop
// (HttpClientCurl.cpp), the browser's fetch on the page (HttpClientFetch.cpp).

namespace engine {

namespace {

// Generation 0 is the null handle, so it is skipped when the counter wraps.
uint32_t NextGeneration(uint32_t generation) {
    return generation + 1 == 0 ? 1 : generation + 1;
}

}  // namespace

// The transport is set up on the first request, not with the client: a run that sends nothing (a
// headless tool, a test) never pays for it.
HttpClient::HttpClient(HttpLimits limits) : _limits(limits) {}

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
    // Such a host fails at once, on every transport: the resolver would be asked and waited for
    // (up to its timeout when the name servers do not answer, and again when the client is
    // destroyed) for a name that never exists. The games host of a build that has none is one.
    const std::optional<HttpAddress> address = HttpAddress::Parse(request.url);
    if (address && address->HasReservedInvalidHost()) {
        Fail(slot, "host " + std::string(address->Host()) + " never resolves (reserved domain .invalid)");
        _failedAtStart.push_back(handle);
        return handle;
    }
    if (!StartTransfer(slot, handle.index, request, error)) {
        Fail(slot, std::move(error));
        _failedAtStart.push_back(handle);
    }
    return handle;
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
