#pragma once
// Routines: C++20 coroutines run by the engine's scheduler on a component, resumed once per frame
// after every update. Inside one, `co_await WaitForSeconds{1}` waits one second of game time,
// `co_await NextFrame{}` one frame. A routine runs synchronously up to its first wait when started.
#include <coroutine>
#include <functional>
#include <utility>

namespace engine {

struct WaitRequest {
    enum class Kind { Frame, Seconds, RealSeconds, Until, While };
    Kind kind = Kind::Frame;
    double seconds = 0.0;
    std::function<bool()> predicate;
};

class Routine {
public:
    struct promise_type {
        WaitRequest wait;
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (_handle) _handle.destroy();
            _handle = std::exchange(other._handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (_handle) _handle.destroy();
    }

    // Hands the coroutine frame over to the scheduler.
    Handle Release() { return std::exchange(_handle, {}); }

private:
    explicit Routine(Handle h) : _handle(h) {}
    Handle _handle;
};

namespace detail {
struct WaitAwaiter {
    WaitRequest request;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) { h.promise().wait = std::move(request); }
    void await_resume() const noexcept {}
};
}  // namespace detail

// Waits that many seconds of scaled game time (stands still while the time scale is 0).
struct WaitForSeconds {
    float seconds;
    detail::WaitAwaiter operator co_await() const { return {{WaitRequest::Kind::Seconds, seconds, {}}}; }
};
// Waits that many seconds of real time, whatever the time scale.
struct WaitForSecondsRealtime {
    float seconds;
    detail::WaitAwaiter operator co_await() const { return {{WaitRequest::Kind::RealSeconds, seconds, {}}}; }
};
// Waits until the next frame's routine phase.
struct NextFrame {
    detail::WaitAwaiter operator co_await() const { return {{WaitRequest::Kind::Frame, 0.0, {}}}; }
};
// Checked once per frame, from the next frame on.
struct WaitUntil {
    std::function<bool()> predicate;
    detail::WaitAwaiter operator co_await() const { return {{WaitRequest::Kind::Until, 0.0, predicate}}; }
};
struct WaitWhile {
    std::function<bool()> predicate;
    detail::WaitAwaiter operator co_await() const { return {{WaitRequest::Kind::While, 0.0, predicate}}; }
};

}  // namespace engine
