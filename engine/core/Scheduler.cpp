/*
 * Runs coroutines and delayed callbacks on behalf of components, as entries that Resume walks in
 * the order they were added. Each entry holds its owner's token, a wait and the frame of the
 * request; Resume drops entries whose owner is gone, runs those that are ready and gives the
 * survivors a new wait. Stopping only marks an entry dead, and Compact frees it after the walk, so
 * a routine or callback can stop itself while it runs.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>
#include <exception>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"

namespace engine {
// The exception ends here: after logging, the coroutine goes on to its final suspend point, so
// done() is true and the scheduler removes it like a finished routine.
void Routine::promise_type::unhandled_exception() {
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        Log::Error(std::string("Routine ended by an exception: ") + e.what());
    } catch (...) {
        Log::Error("Routine ended by an exception");
    }
}

Scheduler::~Scheduler() {
    Clear();
}

Scheduler::Entry& Scheduler::Add(Component& owner, bool stopsOnDeactivate) {
    auto e = std::make_unique<Entry>();
    e->id = _nextId++;
    e->ownerToken = owner.token();
    // Compared in OwnerGone: once the owner's serial has moved on, the entry ends even if the
    // object is active again.
    e->ownerSerial = owner._activationSerial;
    e->stopsOnDeactivate = stopsOnDeactivate;
    Entry& ref = *e;
    _byId[ref.id] = &ref;
    _entries.push_back(std::move(e));
    return ref;
}

// The due time counts from now, not from the previous due time. A repeat of 1 s that was due at
// 5.00 but ran at 5.02 is next due at 6.02.
void Scheduler::SetWait(Entry& e, WaitRequest wait) {
    e.wait = std::move(wait);
    e.requestFrame = _time->frameCount();
    if (e.wait.kind == WaitRequest::Kind::Seconds) e.wakeAt = _time->time() + e.wait.seconds;
    if (e.wait.kind == WaitRequest::Kind::RealSeconds) e.wakeAt = _time->unscaledTime() + e.wait.seconds;
}

RoutineHandle Scheduler::Start(Component& owner, Routine routine) {
    GameObject* go = owner.gameObject();
    if (!go || !go->activeInHierarchy()) {
        Log::Warning("Routine not started: its object is inactive");
        return {};
    }
    // From here the frame belongs to the scheduler, so each path must destroy it or store it in an
    // entry.
    Routine::Handle h = routine.Release();
    if (!h) return {};
    h.resume();
    // A routine that finishes without waiting gets no entry, and its caller receives an empty
    // handle.
    if (h.done()) {
        h.destroy();
        return {};
    }
    Entry& e = Add(owner, true);
    e.coroutine = h;
    SetWait(e, std::move(h.promise().wait));
    return {e.id};
}

RoutineHandle Scheduler::After(Component& owner, double delay, std::function<void()> fn, bool realtime) {
    // A negative rate marks a one-shot callback; Resume retires it after a single call.
    return Repeating(owner, delay, -1.0, std::move(fn), realtime);
}

RoutineHandle Scheduler::Repeating(Component& owner, double delay, double rate, std::function<void()> fn,
                                   bool realtime) {
    GameObject* go = owner.gameObject();
    if (!go || !go->activeInHierarchy()) {
        Log::Warning("Routine not started: its object is inactive");
        return {};
    }
    Entry& e = Add(owner, true);
    e.callback = std::move(fn);
    e.repeatRate = rate;
    SetWait(e, {realtime ? WaitRequest::Kind::RealSeconds : WaitRequest::Kind::Seconds, delay, {}});
    return {e.id};
}

// Unlike routines and timers, this needs no active object and survives deactivation; it ends early
// only by cancellation, by Clear or when the owner is destroyed. The name also keeps it out of
// StopAll.
RoutineHandle Scheduler::Invoke(Component& owner, std::string name, double delay, std::function<void()> fn) {
    Entry& e = Add(owner, false);
    e.name = std::move(name);
    e.callback = std::move(fn);
    SetWait(e, {WaitRequest::Kind::Seconds, delay, {}});
    return {e.id};
}

void Scheduler::Stop(RoutineHandle handle) {
    auto it = _byId.find(handle.id);
    if (it != _byId.end()) it->second->dead = true;
}

void Scheduler::StopAll(const Component& owner) {
    for (auto& e : _entries)
        if (e->ownerToken == owner.token() && e->name.empty()) e->dead = true;
}

void Scheduler::CancelInvoke(const Component& owner, std::string_view name) {
    for (auto& e : _entries) {
        if (e->ownerToken != owner.token() || e->name.empty()) continue;
        // An empty name cancels every named call of this owner.
        if (name.empty() || e->name == name) e->dead = true;
    }
}

bool Scheduler::IsInvoking(const Component& owner, std::string_view name) const {
    for (const auto& e : _entries)
        if (!e->dead && e->ownerToken == owner.token() && !e->name.empty() && e->name == name) return true;
    return false;
}

bool Scheduler::IsRunning(RoutineHandle handle) const {
    auto it = _byId.find(handle.id);
    // The owner is checked here too, since an entry may outlive its owner's deactivation until the
    // next Resume marks it dead.
    return it != _byId.end() && !it->second->dead && !OwnerGone(*it->second);
}

size_t Scheduler::Count() const {
    return static_cast<size_t>(
        std::count_if(_entries.begin(), _entries.end(), [](const auto& e) { return !e->dead; }));
}

bool Scheduler::OwnerGone(const Entry& e) const {
    Object* obj = e.ownerToken ? e.ownerToken->object : nullptr;
    if (!obj) return true;
    if (!e.stopsOnDeactivate) return false;
    // The cast holds because Add takes the token from a Component.
    auto* owner = static_cast<Component*>(obj);
    GameObject* go = owner->gameObject();
    return !go || !go->activeInHierarchy() || owner->_activationSerial != e.ownerSerial;
}

bool Scheduler::Ready(Entry& e) const {
    // Nothing runs in the frame that requested it, even with a zero delay: a wait set in frame 10
    // is first tested in frame 11.
    if (e.requestFrame >= _time->frameCount()) return false;
    switch (e.wait.kind) {
        case WaitRequest::Kind::Frame:
            return true;
        case WaitRequest::Kind::Seconds:
            return _time->Reached(e.wakeAt);
        case WaitRequest::Kind::RealSeconds:
            return _time->unscaledTime() + Time::kDueTolerance >= e.wakeAt;
        case WaitRequest::Kind::Until:
            return e.wait.predicate && e.wait.predicate();
        case WaitRequest::Kind::While:
            return !e.wait.predicate || !e.wait.predicate();
    }
    return false;
}

void Scheduler::Resume() {
    // A nested call returns at once; otherwise its Compact would free entries the outer loop is
    // still using.
    if (_resuming) return;
    _resuming = true;
    // Entries added while resuming (by callbacks) wait for the next frame: their request frame is now.
    const size_t count = _entries.size();
    for (size_t i = 0; i < count; ++i) {
        // Indexing and a raw Entry pointer stay valid when a callback adds entries and _entries
        // reallocates, since each entry has its own allocation.
        Entry* e = _entries[i].get();
        if (e->dead) continue;
        if (OwnerGone(*e)) {
            e->dead = true;
            continue;
        }
        if (!Ready(*e)) continue;
        e->running = true;
        if (e->coroutine) {
            e->coroutine.resume();
            if (e->coroutine.done())
                e->dead = true;
            else if (!e->dead)
                SetWait(*e, std::move(e->coroutine.promise().wait));
        } else {
            // The callback may stop this very routine or schedule others (entries may grow).
            // Entries are stable in memory, so the callback can be called in place.
            if (e->repeatRate < 0.0) {
                // Marked dead before the call, so IsInvoking and IsRunning already report false
                // inside the callback.
                e->dead = true;
                std::function<void()> fn = std::move(e->callback);
                if (fn) fn();
            } else {
                if (e->callback) e->callback();
                if (!e->dead) SetWait(*e, {e->wait.kind, e->repeatRate, {}});
            }
        }
        e->running = false;
    }
    _resuming = false;
    Compact();
}

void Scheduler::Destroy(Entry& e) {
    // _byId holds raw pointers, so the id must go before the entry is freed.
    _byId.erase(e.id);
    if (e.coroutine) {
        e.coroutine.destroy();
        e.coroutine = {};
    }
}

// The stable partition preserves the running order of the live entries.
void Scheduler::Compact() {
    auto keep =
        std::stable_partition(_entries.begin(), _entries.end(), [](const auto& e) { return !e->dead; });
    for (auto it = keep; it != _entries.end(); ++it) Destroy(**it);
    _entries.erase(keep, _entries.end());
}

void Scheduler::Clear() {
    for (auto& e : _entries) Destroy(*e);
    _entries.clear();
}

}  // namespace engine
