#include "engine/net/HttpClient.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <thread>
#include <utility>

#include "engine/net/HttpAddress.h"

// The request slots and their handles, whatever carries the transfers: libcurl on the desktop
// (HttpClientCurl.cpp), the browser's fetch on the page (HttpClientFetch.cpp).

namespace engine {

namespace {

// Generation 0 is the null handle, so it is skipped when the counter wraps.
uint32_t NextGeneration(uint32_t generation) {
    // 4294967295 is followed by 1.
    return generation + 1 == 0 ? 1 : generation + 1;
}

std::shared_ptr<HttpTestTransport>& TestTransport() {
    static std::shared_ptr<HttpTestTransport> transport;
    return transport;
}

uint64_t gTestIds = 0;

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
    slot.dueAt = _polls + static_cast<uint64_t>(std::max(_pacing.frames, 0));
    slot.order = _sent++;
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
    if (const std::shared_ptr<HttpTestTransport>& test = TestTransport()) {
        slot.test = test;
        slot.testId = ++gTestIds;
        slot.started = true;
        test->Start(slot.testId, request);
        return handle;
    }
    if (!StartTransfer(slot, handle.index, request, error)) {
        Fail(slot, std::move(error));
        _failedAtStart.push_back(handle);
        return handle;
    }
    slot.started = true;
    return handle;
}

void HttpClient::SetTestTransport(std::shared_ptr<HttpTestTransport> transport) {
    TestTransport() = std::move(transport);
}

void HttpClient::PollTestTransport() {
    std::vector<HttpRequestHandle> finished;
    for (uint32_t i = 0; i < _slots.size(); ++i) {
        Slot& slot = _slots[i];
        if (!slot.inUse || !Running(slot) || !slot.test) continue;
        std::optional<HttpResult> answer = slot.test->Answer(slot.testId);
        if (!answer) continue;
        slot.result = std::move(*answer);
        slot.result.done = true;
        TransferFinished(slot.result);
        finished.push_back(HttpRequestHandle{i, slot.generation});
    }
    const bool polling = _polling;
    _polling = true;
    for (HttpRequestHandle handle : finished) Deliver(handle);
    _polling = polling;
}

void HttpClient::SetFinishObserver(FinishObserver observer) {
    _observer = std::move(observer);
}

void HttpClient::SetPacing(HttpPacing pacing) {
    _pacing = pacing;
}

void HttpClient::Poll() {
    if (_polling) return;
    if (!Paced()) {
        PollTestTransport();
        PollTransport();
        return;
    }
    ++_polls;
    WaitForDue();
    ReleaseDue();
}

void HttpClient::WaitForDue() {
    const auto dueAndRunning = [this] {
        return std::any_of(_slots.begin(), _slots.end(),
                           [this](const Slot& s) { return s.inUse && Running(s) && s.dueAt <= _polls; });
    };
    PollTestTransport();
    PollTransport();
    const auto start = std::chrono::steady_clock::now();
    const auto most = std::chrono::duration<double>(std::max(_pacing.maxWaitSeconds, 0.0));
    while (dueAndRunning()) {
        if (std::chrono::steady_clock::now() - start >= most) {
            // A server that trickles its answer forever must not hold the run: the request fails.
            for (uint32_t i = 0; i < _slots.size(); ++i) {
                Slot& slot = _slots[i];
                if (!slot.inUse || !Running(slot) || slot.dueAt > _polls) continue;
                StopTransfer(slot);
                slot.test = nullptr;
                Fail(slot, "no answer within " + std::to_string(_pacing.maxWaitSeconds) + " s");
                Deliver(HttpRequestHandle{i, slot.generation});
            }
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        PollTestTransport();
        PollTransport();
    }
}

void HttpClient::ReleaseDue() {
    std::vector<uint32_t> due;
    for (uint32_t i = 0; i < _slots.size(); ++i)
        if (_slots[i].inUse && _slots[i].held && _slots[i].dueAt <= _polls) due.push_back(i);
    std::sort(due.begin(), due.end(),
              [this](uint32_t a, uint32_t b) { return _slots[a].order < _slots[b].order; });
    // Callbacks may send, cancel or release; a Poll from one is ignored.
    _polling = true;
    for (uint32_t i : due) {
        Slot& slot = _slots[i];
        // Cancelled by an earlier callback, or the slot already holds a newer request.
        if (!slot.inUse || !slot.held) continue;
        slot.held = false;
        slot.result = std::move(slot.early);
        slot.early = HttpResult{};
        if (slot.started && _observer) _observer(slot.result);
        slot.releasing = true;
        // Slots may move as a callback sends: nothing of this one is touched after.
        Deliver(HttpRequestHandle{i, slot.generation});
    }
    _polling = false;
}

void HttpClient::Deliver(HttpRequestHandle handle) {
    Slot* slot = Find(handle);
    if (!slot) return;
    if (Paced() && !slot->releasing) {
        // Out of sight until its Poll comes, so that IsDone, Result and Take do not see it either.
        slot->early = std::move(slot->result);
        slot->result = HttpResult{};
        slot->held = true;
        return;
    }
    slot->releasing = false;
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
        // A reused slot keeps the generation FreeSlot gave it, so handles to its former request do
        // not match.
        index = _freeSlots.back();
        _freeSlots.pop_back();
    }
    _slots[index].inUse = true;
    return HttpRequestHandle{index, _slots[index].generation};
}

void HttpClient::FreeSlot(uint32_t index) {
    Slot& slot = _slots[index];
    StopTransfer(slot);
    // Saved before the reset, which puts the generation back to 1. A slot at 7 goes on to 8;
    // starting again at 1 would revive its oldest handles.
    const uint32_t next = NextGeneration(slot.generation);
    slot = Slot{};
    slot.generation = next;
    _freeSlots.push_back(index);
}

HttpClient::Slot* HttpClient::Find(HttpRequestHandle handle) {
    if (handle.IsNull() || handle.index >= _slots.size()) return nullptr;
    Slot& slot = _slots[handle.index];
    // The pointer holds only until the vector grows or the slot is freed.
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

// Points into the slot, so a later Send, or a Poll that runs callbacks, can invalidate it; use
// Take to keep the result.
const HttpResult* HttpClient::Result(HttpRequestHandle handle) const {
    const Slot* slot = Find(handle);
    return slot ? &slot->result : nullptr;
}

std::optional<HttpResult> HttpClient::Take(HttpRequestHandle handle) {
    Slot* slot = Find(handle);
    // A request that failed to start is already done, so it can be taken right after Send; its
    // callback then never runs.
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
    // Drops whatever the callback captured now, not when the transfer ends.
    slot->callback = nullptr;
    slot->generation = NextGeneration(slot->generation);
    return true;
}

bool HttpClient::Cancel(HttpRequestHandle handle) {
    if (!Find(handle)) return false;
    // Also stops a running transfer, through StopTransfer.
    FreeSlot(handle.index);
    return true;
}

size_t HttpClient::RunningCount() const {
    size_t count = 0;
    // Released requests still running count too; finished results waiting for Take do not.
    for (const Slot& slot : _slots) count += slot.transfer ? 1 : 0;
    return count;
}

}  // namespace engine
