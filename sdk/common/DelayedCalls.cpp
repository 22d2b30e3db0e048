#include "sdk/common/DelayedCalls.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace sdk {

void DelayedCalls::Post(double delaySeconds, std::function<void()> call) {
    if (!call) return;
    _pending.push_back(Pending{_now + std::max(0.0, delaySeconds), _nextOrder++, std::move(call)});
}

void DelayedCalls::Advance(double realDelta) {
    _now += std::max(0.0, realDelta);
    // Only what is due now; calls posted by the ones that run belong to a later update.
    std::vector<Pending> due;
    auto split = std::stable_partition(_pending.begin(), _pending.end(),
                                       [this](const Pending& p) { return p.dueAt > _now; });
    std::move(split, _pending.end(), std::back_inserter(due));
    _pending.erase(split, _pending.end());
    std::sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) {
        return a.dueAt != b.dueAt ? a.dueAt < b.dueAt : a.order < b.order;
    });
    for (Pending& p : due) p.call();
}

}  // namespace sdk
