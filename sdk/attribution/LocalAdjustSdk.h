#pragma once
// The first attribution SDK, recorded: every start-up call and every event it was sent. Like the real
// one, it starts once, refuses an empty token, and drops events sent before it started.
#include <string>
#include <vector>

#include "sdk/attribution/AdjustSdk.h"

namespace sdk {

class LocalAdjustSdk : public AdjustSdk {
public:
    void Start(const AdjustConfig& config) override;
    bool IsStarted() const override { return _started; }
    void TrackEvent(const std::string& eventToken) override;

    const std::vector<AdjustConfig>& startCalls() const { return _startCalls; }
    // The configuration it runs with, valid once started.
    const AdjustConfig& activeConfig() const { return _active; }
    // Suppress is honoured only when the configuration allowed it; otherwise the quietest is Assert.
    AdjustLogLevel effectiveLogLevel() const;
    const std::vector<std::string>& trackedEvents() const { return _events; }
    int droppedEvents() const { return _dropped; }

private:
    bool _started = false;
    AdjustConfig _active;
    std::vector<AdjustConfig> _startCalls;
    std::vector<std::string> _events;
    int _dropped = 0;
};

}  // namespace sdk
