#pragma once
// An ordered list of callbacks, raised synchronously in subscription order. Raising is safe while
// handlers unsubscribe themselves or others (those are skipped from then on) or subscribe new ones
// (those are first called by the next raise). Handlers bound to an owner object are skipped and
// dropped once the owner is destroyed. Copying an event gives an empty one: subscriptions belong to
// the original (cloned components start with no listeners). An event allocates nothing until its
// first subscription: objects carry many events that nobody listens to. Like the objects they
// belong to, events are used on one thread, so their state is counted without locking.
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <utility>

#include "engine/core/Object.h"
#include "engine/core/PooledAllocator.h"

namespace engine {

namespace detail {
// Held by the event and by each raise in progress (`holders`), and watched by the connections
// (`watchers`). When the last holder lets go the handlers are dropped; the state itself goes when
// nobody watches it either.
struct EventState {
    virtual ~EventState() = default;
    virtual void Remove(uint64_t id) = 0;
    virtual void DropHandlers() = 0;

    static void* operator new(std::size_t size) { return PoolAllocate(size); }
    static void operator delete(void* block, std::size_t size) noexcept { PoolFree(block, size); }

    bool alive() const { return holders > 0; }
    void Hold() { ++holders; }
    void Release() {
        if (--holders > 0) return;
        // Unwatched, no handler can reach the state any more: it goes with its handlers.
        if (watchers == 0) {
            delete this;
            return;
        }
        // A handler may own the last connection: it must not free the state under this call.
        ++watchers;
        DropHandlers();
        Unwatch();
    }
    void Watch() { ++watchers; }
    void Unwatch() {
        if (--watchers == 0 && holders == 0) delete this;
    }

    uint32_t holders = 0;
    uint32_t watchers = 0;
};
}  // namespace detail

// Names one subscription. Unsubscribing after the event is gone is harmless.
class Connection {
public:
    Connection() = default;
    Connection(detail::EventState* state, uint64_t id) : _state(state), _id(id) {
        if (_state) _state->Watch();
    }
    Connection(const Connection& other) : Connection(other._state, other._id) {}
    Connection(Connection&& other) noexcept
        : _state(std::exchange(other._state, nullptr)), _id(std::exchange(other._id, 0)) {}
    Connection& operator=(const Connection& other) {
        Connection copy(other);
        Swap(copy);
        return *this;
    }
    Connection& operator=(Connection&& other) noexcept {
        Connection moved(std::move(other));
        Swap(moved);
        return *this;
    }
    ~Connection() {
        if (_state) _state->Unwatch();
    }
    void Disconnect() {
        if (detail::EventState* s = std::exchange(_state, nullptr)) {
            if (s->alive()) {
                // Held while removing, as a raise holds it: the removal may end the event's owner.
                s->Hold();
                s->Remove(_id);
                s->Release();
            }
            s->Unwatch();
        }
        _id = 0;
    }
    bool connected() const { return _id != 0 && _state && _state->alive(); }

private:
    void Swap(Connection& other) noexcept {
        std::swap(_state, other._state);
        std::swap(_id, other._id);
    }
    detail::EventState* _state = nullptr;
    uint64_t _id = 0;
};

// Unsubscribes when it goes away, so a destroyed listener is never called.
class ScopedConnection {
public:
    ScopedConnection() = default;
    ScopedConnection(Connection c) : _c(std::move(c)) {}
    ScopedConnection(ScopedConnection&& o) noexcept : _c(std::exchange(o._c, {})) {}
    ScopedConnection& operator=(ScopedConnection&& o) noexcept {
        if (this != &o) {
            _c.Disconnect();
            _c = std::exchange(o._c, {});
        }
        return *this;
    }
    // A copied owner (a clone) must not share the original's subscription.
    ScopedConnection(const ScopedConnection&) {}
    ScopedConnection& operator=(const ScopedConnection&) {
        _c.Disconnect();
        return *this;
    }
    ~ScopedConnection() { _c.Disconnect(); }
    void Disconnect() { _c.Disconnect(); }

private:
    Connection _c;
};

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) : Event() {}
    Event& operator=(const Event&) { return *this; }
    ~Event() {
        if (_state) _state->Release();
    }

    Connection Subscribe(Handler handler) { return Add(std::move(handler), nullptr); }
    // The handler is dropped once `owner` is destroyed.
    Connection Subscribe(const Object& owner, Handler handler) {
        return Add(std::move(handler), owner.token());
    }
    void Unsubscribe(Connection& connection) { connection.Disconnect(); }
    void Clear() {
        if (_state) _state->RemoveAll();
    }
    size_t Count() const { return _state ? _state->LiveCount() : 0; }

    void Raise(Args... args) {
        if (!_state) return;
        // Keeps the state alive if a handler destroys the event's owner.
        State* state = _state;
        state->Hold();
        state->depth++;
        // Only the subscriptions made before this raise are called.
        const bool callFirst = state->first.used;
        const size_t n = state->more.size();
        if (callFirst) state->Call(state->first, args...);
        auto it = state->more.begin();
        for (size_t i = 0; i < n; ++i, ++it) state->Call(*it, args...);
        if (--state->depth == 0) state->Compact();
        state->Release();
    }
    void operator()(Args... args) { Raise(args...); }

private:
    struct Slot {
        uint64_t id = 0;
        Handler handler;
        TokenPtr owner;
        bool bound = false;
        bool used = false;  // holds a handler, live or waiting to be released (id 0)
    };
    struct State : detail::EventState {
        // The oldest subscription sits in the state itself: most events have a single listener,
        // which then costs no node of its own. The others follow in subscription order.
        Slot first;
        std::list<Slot> more;  // a list keeps slots in place while handlers subscribe others
        uint64_t nextId = 1;
        int depth = 0;
        template <class F>
        void ForEach(F&& f) {
            if (first.used) f(first);
            for (auto& s : more) f(s);
        }
        template <class F>
        void ForEach(F&& f) const {
            if (first.used) f(first);
            for (const auto& s : more) f(s);
        }
        static void Call(Slot& slot, Args... args) {
            if (slot.id == 0) return;
            if (slot.bound && (!slot.owner || !slot.owner->object)) {
                slot.id = 0;
                return;
            }
            slot.handler(args...);
        }
        void Remove(uint64_t id) override {
            // The handler may be the one running now: it is released at compaction.
            if (first.used && first.id == id)
                first.id = 0;
            else
                for (auto& s : more)
                    if (s.id == id) {
                        s.id = 0;
                        break;
                    }
            if (depth == 0) Compact();
        }
        void RemoveAll() {
            ForEach([](Slot& s) { s.id = 0; });
            if (depth == 0) Compact();
        }
        void DropHandlers() override {
            // The state is no longer alive, so a connection going with a handler's captures leaves
            // the slots alone.
            first = Slot{};
            more.clear();
        }
        size_t LiveCount() const {
            size_t n = 0;
            ForEach([&n](const Slot& s) {
                if (s.id != 0 && (!s.bound || (s.owner && s.owner->object))) ++n;
            });
            return n;
        }
        void Compact() {
            std::erase_if(more, [](const Slot& s) { return s.id == 0; });
            if (first.used && first.id == 0) {
                // The next oldest moves up, so the order of subscription stays the order of calls.
                if (more.empty()) {
                    first = Slot{};
                } else {
                    first = std::move(more.front());
                    more.pop_front();
                }
            }
        }
        void Push(Slot slot) {
            // The inline slot is reused only when nothing follows it and no raise may be running it.
            if (!first.used && more.empty())
                first = std::move(slot);
            else
                more.push_back(std::move(slot));
        }
    };

    Connection Add(Handler handler, TokenPtr owner) {
        if (!_state) {
            _state = new State();
            _state->Hold();
        }
        uint64_t id = _state->nextId++;
        bool bound = owner != nullptr;
        _state->Push(Slot{id, std::move(handler), std::move(owner), bound, true});
        return Connection(_state, id);
    }

    State* _state = nullptr;
};

}  // namespace engine
