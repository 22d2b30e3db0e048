#pragma once
// Callbacks due after a delay of real time, run from the owner's per-frame update on the main thread,
// the way an outside SDK hands its answers back to the game. Calls due together run in the order they
// were posted; a call posted while others run waits for the next update, even with no delay.
#include <cstdint>
#include <functional>
#include <vector>

namespace sdk {

class DelayedCalls {
public:
    void Post(double delaySeconds, std::function<void()> call);
    // Advances the clock by `realDelta` seconds and runs every call that is due.
    void Advance(double realDelta);
    void Clear() { _pending.clear(); }
    size_t PendingCount() const { return _pending.size(); }
    double now() const { return _now; }

private:
    struct Pending {
        double dueAt;
        uint64_t order;
        std::function<void()> call;
    };

    double _now = 0.0;
    uint64_t _nextOrder = 0;
    std::vector<Pending> _pending;
};

}  // namespace sdk
